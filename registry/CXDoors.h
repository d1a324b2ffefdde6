#pragma once

// The named doors between subsystems: one accessor per registry slot, plus
// the few engine-wide objects. Each returns null while its object does not
// exist (no registry, an empty slot, before start or after exit), so a
// caller tests the pointer it gets and never chains lookups by hand.
// Forward declarations only: including this pulls in no subsystem.

class CXSystemFiles;
class CXSystemDevice;
class CXSprite;
class CXMusic;
class CXMapLoader;
class CXStateGlobalLoader;
class CXStateLoader;
class CXRenderUI;
class CXRenderShopUI;
class CXRenderTitleUI;
class CXRenderTestUI;
class CXRenderCamera;
class CXObjManager;
class CXStageManager;
class CXGameServer;
class CXSystemInitial;
class CXFileIO;
class CXGameInBuy;
class CXViewEntry;

namespace pf {
class Layer;
}

namespace doors {

// The per-screen registry (CXSystems).
CXSystemFiles* SystemFiles();
CXSystemDevice* SystemDevice();
CXSprite* Sprite();
CXMusic* Music();
CXMapLoader* MapLoader();
CXStateGlobalLoader* GlobalSettings();
CXStateLoader* States();
CXRenderUI* BattleUI();
CXRenderShopUI* ShopUI();
CXRenderTitleUI* TitleUI();
CXRenderTestUI* TestUI();
CXRenderCamera* Camera();
CXObjManager* ObjManager();
CXStageManager* StageManager();

// The long-lived registry (CXSystemsGames).
CXGameServer* GameServer();
CXSystemInitial* SystemInitial();
CXFileIO* FileIO();

// The host bridge, the current view and the game's engine layer.
CXGameInBuy* HostBridge();
CXViewEntry* CurrentView();
pf::Layer* MainLayer();

}  // namespace doors
