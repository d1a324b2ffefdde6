/*
 * Fills a fixed table of bitmaps and registers itself with the texture loader, whose frees then
 * spare the bitmaps held there.
 */
#include "render/CXSpriteManager.h"

#include <cstddef>
#include <iterator>

#include "render/CXTextureLoader.h"

CXSpriteManager::CXSpriteManager() {
    CXTextureLoader::m_pSpriteManager = this;
}

CXSpriteManager::~CXSpriteManager() {
    // Unregistering and emptying each slot come before the free, because FreeMyBitmap skips a
    // bitmap the registered manager still holds.
    if (CXTextureLoader::m_pSpriteManager == this) CXTextureLoader::m_pSpriteManager = nullptr;
    for (_MyBitmap*& bitmap : m_pMyBitmap) {
        _MyBitmap* kept = bitmap;
        bitmap = nullptr;
        CXTextureLoader::FreeMyBitmap(kept);
    }
}

bool CXSpriteManager::IsHeld(const _MyBitmap* bitmap) const {
    if (!bitmap) return false;
    for (const _MyBitmap* kept : m_pMyBitmap)
        if (kept == bitmap) return true;
    return false;
}

void CXSpriteManager::LoadSheets() {
    static_assert(std::size(kSheets) <= ID_SPRITE_MANAGER_MAX);
    for (std::size_t i = 0; i < std::size(kSheets); ++i)
        if (!m_pMyBitmap[i]) m_pMyBitmap[i] = CXTextureLoader::Load(kSheets[i], -1);
}
