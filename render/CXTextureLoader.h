#pragma once

#include <string>
#include <vector>

#include "render/CXSpriteData.h"

class CXSpriteManager;

// Textures through the engine's texture cache, the register of the current
// screen's textures, and the ".sdf" sprite definition reader.
class CXTextureLoader {
public:
    // name + ".png"; id >= 0 puts the bitmap in the register (freed when the
    // screen ends), id < 0 leaves it to the caller. Null when it cannot load.
    static _MyBitmap* Load(const std::string& name, int id);
    // Starts decoding name + ".png" of each name ahead of its Load;
    // `lasting`: those whose bitmaps outlive the screen.
    static void Prefetch(const std::vector<std::string>& names, const std::vector<std::string>& lasting = {});
    // name + ".sdf" into array[index]; array, or null when nothing was read.
    static _tVXSPRITE* SDF(const std::string& name, _tVXSPRITE* array, int index);
    // Deletes the bitmap unless it is null or kept by the sprite manager; the
    // engine texture goes when no other live bitmap shows it.
    static void FreeMyBitmap(_MyBitmap* bitmap);
    // Frees every registered bitmap the sprite manager does not keep.
    static void Release();

    static std::vector<_MyBitmap*> m_vecMyBitmapManager;
    // Set by the sprite manager while it exists.
    static CXSpriteManager* m_pSpriteManager;
};
