/*
 * Owns a screen's sprite definitions in two arrays that grow by one entry at a time: the
 * definitions in load order, and a slot table of pointers into them. Load and LoadAll append
 * definitions through AppendSDF; AppendSDFEx and MakeAppendSdf then turn ids into slots, which
 * GetAppendSDF reads by index. Because slots are raw pointers into the first array, growing that
 * array also has to rebase the table.
 */
#include "render/CXSprite.h"

#include <algorithm>

#include "platform/Log.h"
#include "render/CXTextureLoader.h"

CXSprite::~CXSprite() {
    delete[] m_ppAppend;
    m_ppAppend = nullptr;
    m_nAppend = 0;
    m_pSprite = ReleaseSDF(m_pSprite, m_nSprite);
    m_nSprite = 0;
    CXTextureLoader::Release();
}

_MyBitmap* CXSprite::Load(const std::string& name, int id, _MyBitmap* bitmap) {
    if (!bitmap) bitmap = CXTextureLoader::Load(name, id);
    AppendSDF(bitmap, name, id);
    return bitmap;
}

void CXSprite::LoadAll(const std::vector<XSpriteFile>& files) {
    std::vector<std::string> names, lasting;
    names.reserve(files.size());
    for (const XSpriteFile& file : files) {
        // A kept bitmap that is already set makes Load skip the image, so decoding it ahead would
        // be wasted.
        if (file.name.empty() || (file.kept && *file.kept)) continue;
        names.push_back(file.name);
        if (file.kept) lasting.push_back(file.name);
    }
    CXTextureLoader::Prefetch(names, lasting);
    for (const XSpriteFile& file : files) {
        if (!file.note.empty()) pf::log("%s", file.note.c_str());
        if (file.name.empty()) continue;
        // The pointer is read at this step's turn, not up front, so two steps sharing one kept
        // pointer load the image once: the second finds what the first stored.
        if (file.kept) *file.kept = Load(file.name, file.id, *file.kept);
        else Load(file.name, file.id, nullptr);
    }
}

_tVXSPRITE* CXSprite::AppendSDF(_MyBitmap* bitmap, const std::string& name, int id) {
    if (!bitmap) {
        pf::log("pBmp is null ");
        return nullptr;
    }
    for (int i = 0; i < m_nSprite; ++i) {
        // The first definition under an id wins. A duplicate adds nothing, yet Load still returns
        // its bitmap to the caller.
        if (m_pSprite[i].m_iID == id) {
            pf::log("=====> The Same Name SDF Model (%s)============> \n", name.c_str());
            return nullptr;
        }
    }
    auto* grown = new _tVXSPRITE[m_nSprite + 1];
    if (m_pSprite) std::copy(m_pSprite, m_pSprite + m_nSprite, grown);
    _tVXSPRITE& added = grown[m_nSprite];
    added.m_iID = id;
    added.m_pBitmap = bitmap;
    // A definition that cannot be read still takes its place in the array, with m_bLoaded left at
    // 0.
    if (!name.empty() && CXTextureLoader::SDF(name, grown, m_nSprite)) added.m_bLoaded = 1;
    // Slots numbered earlier point into the old array: move them along.
    for (int s = 0; s < m_nAppend; ++s)
        if (m_ppAppend[s]) m_ppAppend[s] = grown + (m_ppAppend[s] - m_pSprite);
    // Frees the old array alone: the shallow copies in the new one now own the animations, so
    // ReleaseSDF here would destroy them. The rebasing above needs the old base address and must
    // come first.
    delete[] m_pSprite;
    m_pSprite = grown;
    ++m_nSprite;
    return grown;
}

_tVXSPRITE* CXSprite::AppendSDFEx(int id) {
    _tVXSPRITE* found = nullptr;
    for (int i = 0; i < m_nSprite && !found; ++i)
        if (m_pSprite[i].m_iID == id) found = &m_pSprite[i];
    if (!found) pf::log("AppendSDFEx Failed. (%d) \n", id);
    auto** grown = new _tVXSPRITE*[m_nAppend + 1];
    if (m_ppAppend) std::copy(m_ppAppend, m_ppAppend + m_nAppend, grown);
    // A missing id still takes a slot, holding null, so the slots after it keep their numbers.
    grown[m_nAppend] = found;
    delete[] m_ppAppend;
    m_ppAppend = grown;
    ++m_nAppend;
    return found;
}

void CXSprite::MakeAppendSdf(int n) {
    // This appends, so slot i matches id i when the table starts out empty.
    for (int i = 0; i < n; ++i) AppendSDFEx(i);
}

_tVXSPRITE* CXSprite::GetAppendSDF(int slot) {
    if (slot < 0) {
        pf::log("GetAppendSDF Failed. (Size Minus) ");
        return nullptr;
    }
    if (slot >= m_nAppend) {
        pf::log("GetAppendSDF Failed. (Size Over %d) \n", m_nAppend);
        return nullptr;
    }
    return m_ppAppend[slot];
}

_tVXSPRITE* CXSprite::ReleaseSDF(_tVXSPRITE* array, int count) {
    if (!array) return nullptr;
    for (int i = 0; i < count; ++i) {
        _tVXSPRITE& spr = array[i];
        for (int a = 0; a < spr.m_nAni && spr.m_pAni; ++a) {
            _tVXSPRITEANI& ani = spr.m_pAni[a];
            for (int f = 0; f < ani.m_nFrameCount && ani.m_pFrame; ++f) delete[] ani.m_pFrame[f].m_pModules;
            delete[] ani.m_pFrame;
        }
        delete[] spr.m_pAni;
    }
    delete[] array;
    return nullptr;
}
