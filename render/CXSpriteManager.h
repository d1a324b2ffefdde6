#pragma once

struct _MyBitmap;

// Textures kept for the whole run (the battle's interface sheets): the
// register's release and FreeMyBitmap leave them alone. Owned by
// CXSystemInitial; at most one exists.
class CXSpriteManager {
public:
    static constexpr int ID_SPRITE_MANAGER_MAX = 6;
    // The sheets it keeps, by slot. Loaded at start with the fonts, they share
    // a texture with them: the HUD and its text go out in one draw call.
    static constexpr int ID_SHEET_BUTTONS = 0;
    static constexpr int ID_SHEET_HUD = 1;
    static constexpr int ID_SHEET_GAUGE_HP = 2;  // the hero's corner, drawn on every battle frame
    static constexpr int ID_SHEET_PORTRAIT = 3;
    static constexpr const char* kSheets[] = {"game_ui_button", "game_ui01", "ui_game02", "ui_game03"};

    CXSpriteManager();
    ~CXSpriteManager();
    CXSpriteManager(const CXSpriteManager&) = delete;
    CXSpriteManager& operator=(const CXSpriteManager&) = delete;

    bool IsHeld(const _MyBitmap* bitmap) const;
    // Loads the sheets not loaded yet (a file that fails stays empty, and the
    // battle tries it again).
    void LoadSheets();

    _MyBitmap* m_pMyBitmap[ID_SPRITE_MANAGER_MAX] = {};
};
