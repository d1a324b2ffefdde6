#pragma once

#include <string>

#include "render/CXSpriteData.h"

// The current screen's sprite definitions, in load order, and the slot
// table that drawing code reads them through (registry slot 2).
class CXSprite {
public:
    CXSprite() = default;
    ~CXSprite();
    CXSprite(const CXSprite&) = delete;
    CXSprite& operator=(const CXSprite&) = delete;

    // Loads name + ".png" unless `bitmap` is given, then its definition under
    // `id`. Returns the bitmap, so a caller can pass it again to skip the load.
    _MyBitmap* Load(const std::string& name, int id, _MyBitmap* bitmap);
    _tVXSPRITE* AppendSDF(_MyBitmap* bitmap, const std::string& name, int id);
    _tVXSPRITE* AppendSDFEx(int id);
    // Slot i becomes the definition loaded under id i (null where none was).
    void MakeAppendSdf(int n);
    _tVXSPRITE* GetAppendSDF(int slot);
    // Frees the definitions' frames, modules and animations, then the array;
    // textures stay. Returns null.
    static _tVXSPRITE* ReleaseSDF(_tVXSPRITE* array, int count);

    _tVXSPRITE* m_pSprite = nullptr;    // in load order
    _tVXSPRITE** m_ppAppend = nullptr;  // the slot table
    int m_nAppend = 0;
    int m_nSprite = 0;
};
