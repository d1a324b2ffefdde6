/*
 * Builds a JSON snapshot of the running game from the current view, the game server's user data
 * and, in battle, the world's objects. It only reads, and whatever does not exist at that moment
 * is left out or given a default.
 */
#include "app/CXGameStatus.h"

#include "app/CXRenderEngine.h"
#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"

namespace {

// The battle's world: live objects by list type and where the camera is.
void addBattle(nlohmann::json& status) {
    const CXSystems* systems = CXSystems::ms_pSingleton;
    // Without an object manager neither "lists" nor "camera" is added.
    const CXObjManager* objects = systems ? systems->m_pXObjManager : nullptr;
    if (!objects) return;
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& list : objects->m_listXObj) {
        int live = 0;
        // Null entries and objects already marked deleted are not counted: a list of one null, one
        // deleted and two live objects gives 2.
        for (const CXObj* obj : list) live += obj && !obj->IsDeleted() ? 1 : 0;
        // Empty lists still add a 0, so a position in the array matches the position in
        // m_listXObj.
        lists.push_back(live);
    }
    status["lists"] = lists;
    if (const CXRenderCamera* camera = systems->m_pXRenderCamera) {
        status["camera"] = {{"pos", {camera->m_vPos.x, camera->m_vPos.y}},
                            {"focus", {camera->m_vFocus.x, camera->m_vFocus.y}}};
    }
}

}  // namespace

nlohmann::json CollectGameStatus() {
    nlohmann::json status;
    const CXViewEntry* view = CXRenderEngine::m_pView;
    // With no view the three fields read 0, -1 and 0, so the keys are present either way.
    status["view"] = view ? view->m_iViewID : 0;
    status["state"] = view ? view->m_iState : -1;
    status["tick"] = view ? view->m_nTick : 0;
    const CXSystemsGames* games = CXSystemsGames::ms_pSingleton;
    // The user fields are missing altogether when there is no game server.
    if (const CXGameServer* server = games ? games->m_pXGameServer : nullptr) {
        const XUserInfo& info = server->m_XUserInfo;
        status["gems"] = info.m_iDiamond;
        status["gold"] = info.m_iGold;
        status["hearts"] = info.m_iHeart;
        status["hero"] = info.m_iMyCharacter;
        status["pet"] = info.m_iMyPet;
        status["mode"] = server->m_iMode;
        if (view && view->m_iViewID == CXViewEntry::ID_VIEW_BATTLE) status["stage"] = server->m_iStage;
    }
    if (view && view->m_iViewID == CXViewEntry::ID_VIEW_BATTLE) addBattle(status);
    return status;
}
