#pragma once

// The slots of the two registries, by name. The order is the creation and
// deletion order of the slot tables (app/CXSystems.cpp, app/CXSystemsGames.cpp).
enum class SystemsSlot : int {
    Files = 0,       // CXSystemFiles: packaged tables
    Device,          // CXSystemDevice: this frame's touches
    Sprite,          // CXSprite: the screen's sprite slots
    Music,           // CXMusic
    MapLoader,       // CXMapLoader: the stage map
    GlobalSettings,  // CXStateGlobalLoader
    States,          // CXStateLoader: hero, enemy, object and pet records
    BattleUI,        // CXRenderUI: the battle HUD
    ShopUI,          // CXRenderShopUI
    TitleUI,         // CXRenderTitleUI
    TestUI,          // CXRenderTestUI
    Camera,          // CXRenderCamera
    ObjManager,      // CXObjManager
    StageManager,    // CXStageManager
    Count
};

enum class GamesSlot : int {
    GameServer = 0,  // CXGameServer
    SystemInitial,   // CXSystemInitial: fonts, loading images, rewards
    FileIO,          // CXFileIO: the save files
    Count
};

constexpr int SlotIndex(SystemsSlot slot) { return static_cast<int>(slot); }
constexpr int SlotIndex(GamesSlot slot) { return static_cast<int>(slot); }
