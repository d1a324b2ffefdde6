#pragma once

#include <string>
#include <utility>
#include <vector>

#include "render/CXSpriteData.h"

// One step of a screen's sprite load: a file and the id it goes under.
// `kept`, when set, is a bitmap kept across screens: a loaded one is reused,
// and the one the load returns is stored back. `note` is logged just before
// the load; a step without a name only logs its note, so the lines of a
// load keep their places among those of the files.
struct XSpriteFile {
    XSpriteFile(std::string file, int slot, _MyBitmap** keep = nullptr, std::string line = {})
        : name(std::move(file)), id(slot), kept(keep), note(std::move(line)) {}
    static XSpriteFile Note(std::string line) { return XSpriteFile({}, 0, nullptr, std::move(line)); }

    std::string name;
    int id = 0;
    _MyBitmap** kept = nullptr;
    std::string note;
};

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
    // Load() of each file in turn; the images are decoded on worker threads
    // ahead of their turn, the results and logs are those of the plain loads.
    void LoadAll(const std::vector<XSpriteFile>& files);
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
