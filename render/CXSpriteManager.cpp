/*
 * Holds long-lived bitmaps and registers itself with the texture loader, so that IsHeld can tell
 * which ones must survive a release.
 */
#include "render/CXSpriteManager.h"

#include "render/CXTextureLoader.h"

CXSpriteManager::CXSpriteManager() {
    CXTextureLoader::m_pSpriteManager = this;
}

CXSpriteManager::~CXSpriteManager() {
    if (CXTextureLoader::m_pSpriteManager == this) CXTextureLoader::m_pSpriteManager = nullptr;
    for (_MyBitmap*& bitmap : m_pMyBitmap) {
        _MyBitmap* kept = bitmap;
        // Emptied before the free, since FreeMyBitmap leaves held bitmaps alone.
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
