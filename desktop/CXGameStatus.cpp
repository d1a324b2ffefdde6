#include "desktop/CXGameStatus.h"

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"

namespace {

// The battle's world: live objects by list type and where the camera is.
void addBattle(nlohmann::json& status) {
    const CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& list : objects->m_listXObj) {
        int live = 0;
        for (const CXObj* obj : list) live += obj && !obj->IsDeleted() ? 1 : 0;
        lists.push_back(live);
    }
    status["lists"] = lists;
    if (const CXRenderCamera* camera = doors::Camera()) {
        status["camera"] = {{"pos", {camera->m_vPos.x, camera->m_vPos.y}},
                            {"focus", {camera->m_vFocus.x, camera->m_vFocus.y}}};
    }
}

}  // namespace

nlohmann::json CollectGameStatus() {
    nlohmann::json status;
    const CXViewEntry* view = CXRenderEngine::m_pView;
    status["view"] = view ? view->m_iViewID : 0;
    status["state"] = view ? view->m_iState : -1;
    status["tick"] = view ? view->m_nTick : 0;
    if (const CXGameServer* server = doors::GameServer()) {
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
