#pragma once

struct _MyBitmap;

// Textures kept for the whole run (the battle's interface sheets): the
// register's release and FreeMyBitmap leave them alone. Owned by
// CXSystemInitial; at most one exists.
class CXSpriteManager {
public:
    static constexpr int ID_SPRITE_MANAGER_MAX = 6;

    CXSpriteManager();
    ~CXSpriteManager();
    CXSpriteManager(const CXSpriteManager&) = delete;
    CXSpriteManager& operator=(const CXSpriteManager&) = delete;

    bool IsHeld(const _MyBitmap* bitmap) const;

    _MyBitmap* m_pMyBitmap[ID_SPRITE_MANAGER_MAX] = {};
};
