/*
 * Looks up the game's shared objects for callers that need one of them. Two templates read a slot
 * of the live CXSystems or CXSystemsGames through a pointer to member, and the remaining functions
 * return static pointers of CXGameInBuy and CXRenderEngine. Nothing is created, cached or owned
 * here, so a call reflects the registries as they are at that moment and may give null.
 */
#include "registry/CXDoors.h"

#include <type_traits>

#include "app/CXMainScene.h"
#include "app/CXRenderEngine.h"
#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "host/CXGameInBuy.h"

namespace {

// The expression with ->* yields a T*&; remove_reference_t makes the return type a plain T*, so
// callers get a copy and cannot reseat the slot.
template <auto Member>
auto systemsSlot() -> std::remove_reference_t<decltype(CXSystems::ms_pSingleton->*Member)> {
    CXSystems* systems = CXSystems::ms_pSingleton;
    // Null means either that no registry is alive or that the current view did not create this
    // slot.
    return systems ? systems->*Member : nullptr;
}

template <auto Member>
auto gamesSlot() -> std::remove_reference_t<decltype(CXSystemsGames::ms_pSingleton->*Member)> {
    CXSystemsGames* games = CXSystemsGames::ms_pSingleton;
    return games ? games->*Member : nullptr;
}

}  // namespace

namespace doors {

// BuildSystems deletes these per-screen objects, so a pointer fetched here must not be kept across
// a change of view.
CXSystemFiles* SystemFiles() { return systemsSlot<&CXSystems::m_pXSystemFiles>(); }
CXSystemDevice* SystemDevice() { return systemsSlot<&CXSystems::m_pXSystemDevice>(); }
CXSprite* Sprite() { return systemsSlot<&CXSystems::m_pXSprite>(); }
CXMusic* Music() { return systemsSlot<&CXSystems::m_pXMusic>(); }
CXMapLoader* MapLoader() { return systemsSlot<&CXSystems::m_pXMapLoader>(); }
CXStateGlobalLoader* GlobalSettings() { return systemsSlot<&CXSystems::m_pXStateGlobalLoader>(); }
CXStateLoader* States() { return systemsSlot<&CXSystems::m_pXStateLoader>(); }
CXRenderUI* BattleUI() { return systemsSlot<&CXSystems::m_pXRenderUI>(); }
CXRenderShopUI* ShopUI() { return systemsSlot<&CXSystems::m_pXRenderShopUI>(); }
CXRenderTitleUI* TitleUI() { return systemsSlot<&CXSystems::m_pXRenderTitleUI>(); }
CXRenderTestUI* TestUI() { return systemsSlot<&CXSystems::m_pXRenderTestUI>(); }
CXRenderCamera* Camera() { return systemsSlot<&CXSystems::m_pXRenderCamera>(); }
CXObjManager* ObjManager() { return systemsSlot<&CXSystems::m_pXObjManager>(); }
CXStageManager* StageManager() { return systemsSlot<&CXSystems::m_pXStageManager>(); }

// These survive a change of view and go only with their own registry.
CXGameServer* GameServer() { return gamesSlot<&CXSystemsGames::m_pXGameServer>(); }
CXSystemInitial* SystemInitial() { return gamesSlot<&CXSystemsGames::m_pXSystemInitial>(); }
CXFileIO* FileIO() { return gamesSlot<&CXSystemsGames::m_pXFileIO>(); }

CXGameInBuy* HostBridge() { return CXGameInBuy::ms_pSingleton; }
CXViewEntry* CurrentView() { return CXRenderEngine::m_pView; }
pf::Layer* MainLayer() { return CXRenderEngine::m_pLayer; }

}  // namespace doors
