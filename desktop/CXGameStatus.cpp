/*
 * Reads the live game through its registries and builds JSON from it without changing anything.
 * The full status and the per-frame trace share AddBattle, so a value added there appears in both.
 * Each registry pointer is tested before use, because an object may not exist at that moment; its
 * keys are then mostly left out rather than filled with defaults. Readers of the output must
 * therefore treat the battle keys as optional.
 */
#include "desktop/CXGameStatus.h"

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderUI.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

nlohmann::json Vec3(const PVRTVec3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Guards both collectors: outside the battle view AddBattle is not called, so none of its keys
// appear even if battle objects are still registered.
bool InBattle() {
    const CXViewEntry* view = CXRenderEngine::m_pView;
    return view && view->m_iViewID == CXViewEntry::ID_VIEW_BATTLE;
}

// The hero the player steers: the camera's target while that is one.
const CXPlayer* SteeredHero() {
    // The cast gives null for a target of another type, and m_bPlayer must be set as well. When
    // either test fails the "hero" key is missing, as it is without a camera or target.
    const CXRenderCamera* camera = doors::Camera();
    const auto* hero = camera ? dynamic_cast<const CXPlayer*>(camera->m_pXTarget) : nullptr;
    return hero && hero->m_bPlayer ? hero : nullptr;
}

// What both the status and the trace show of a battle.
void AddBattle(nlohmann::json& out) {
    if (const CXPlayer* hero = SteeredHero()) {
        out["hero"] = {{"pos", Vec3(hero->m_vPos)},
                       {"vel", Vec3(hero->m_vVelocity)},
                       {"motion", hero->m_XRenderDESC.m_iSprite},
                       {"hp", hero->m_fHP},
                       {"maxhp", hero->m_fMaxHP},
                       {"flip", hero->m_XRenderDESC.m_iFlip}};
    }
    const CXGameServer* server = doors::GameServer();
    // The index is 0 both on the first stage and without a server; the missing "score" key tells
    // the second case apart.
    nlohmann::json stage = {{"index", server ? server->m_iStage : 0}};
    if (const CXStageManager* manager = doors::StageManager()) {
        stage["playing"] = manager->m_bPlaying;
        stage["gameover"] = manager->m_iGameOverType;
        stage["restart"] = manager->m_nRestart;
        stage["tick"] = manager->m_nStageTick;
    }
    out["stage"] = stage;
    if (server) out["score"] = server->m_pResultValue[0];
    if (const CXRenderUI* hud = doors::BattleUI()) out["combo"] = hud->m_iCombo;
    if (const CXObjManager* objects = doors::ObjManager()) {
        nlohmann::json lists = nlohmann::json::array();
        for (const auto& list : objects->m_listXObj) {
            int live = 0;
            // Null entries and objects already marked deleted are not counted: five entries with
            // one of each give 3. An empty list still adds a 0, so a position in "lists" always
            // matches the same position in m_listXObj.
            for (const CXObj* obj : list) live += obj && !obj->IsDeleted() ? 1 : 0;
            lists.push_back(live);
        }
        out["lists"] = lists;
    }
}

}  // namespace

nlohmann::json CollectGameStatus() {
    nlohmann::json status;
    const CXViewEntry* view = CXRenderEngine::m_pView;
    // Without a view the three keys are still written, with 0, -1 and 0, so the status always has
    // them.
    status["view"] = view ? view->m_iViewID : 0;
    status["state"] = view ? view->m_iState : -1;
    status["tick"] = view ? view->m_nTick : 0;
    if (const CXGameServer* server = doors::GameServer()) {
        const XUserInfo& info = server->m_XUserInfo;
        status["gems"] = info.m_iDiamond;
        status["gold"] = info.m_iGold;
        status["hearts"] = info.m_iHeart;
        status["myhero"] = info.m_iMyCharacter;
        status["mypet"] = info.m_iMyPet;
        status["mode"] = server->m_iMode;
    }
    if (!InBattle()) return status;
    AddBattle(status);
    // The camera goes into the status only; the trace lines do not carry it.
    if (const CXRenderCamera* camera = doors::Camera()) {
        status["camera"] = {{"pos", {camera->m_vPos.x, camera->m_vPos.y}},
                            {"focus", {camera->m_vFocus.x, camera->m_vFocus.y}}};
    }
    return status;
}

nlohmann::json CollectGameTrace(unsigned frame) {
    const CXViewEntry* view = CXRenderEngine::m_pView;
    nlohmann::json line = {{"frame", frame}, {"view", view ? view->m_iViewID : 0}};
    if (InBattle()) AddBattle(line);
    return line;
}
