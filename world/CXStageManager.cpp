#include "world/CXStageManager.h"

#include <algorithm>

#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"

namespace {

// Raindrops: spread around the target (units), and speed per frame.
constexpr int kRainSpreadX = 1500;
constexpr int kRainAhead = 400;  // units ahead of where the target faces
constexpr int kRainSpreadY = 100;
constexpr float kRainAbove = 500.0f;
constexpr int kRainSpeedSteps = 7;
constexpr float kRainSpeedXBase = -20.0f;  // half-units: -10 to -7 units per frame
constexpr float kRainSpeedYBase = 10.0f;   // half-units: 5 to 8 units per frame
constexpr float kRainSpeedUnit = 0.5f;
constexpr int kRainBehindEvery = 3;  // every third drop falls behind everything

// The hero of a pit fall back at `at`: falling, facing right, no jump, no
// flash, with a fresh hurt window; its pet and shadow with it.
void BringBack(CXObj& target, const PVRTVec3& at) {
    // In its own plane: the hero spawner's z is a drawing depth, and a hero
    // put there no longer meets the goal line.
    target.m_vPos = PVRTVec3(at.x, at.y, target.m_vPos.z);
    target.m_XRenderDESC.m_iFlip = 0;
    target.m_XRenderDESC.m_iBlend = 0;
    auto* hero = dynamic_cast<CXPlayer*>(&target);
    if (!hero) return;
    hero->OnResetParam();
    hero->m_fJumpUp = 0.0f;
    hero->m_fJumpDown = CXPlayer::kFallStartAngle;
    hero->m_fJumpDirX = 0.0f;
    hero->m_nInvincible = 0;
    hero->m_nHitFlash = 0;
    hero->m_iHitBlend = 0;
    hero->m_nHurt = 1;
    if (hero->m_pXPet) {
        hero->m_pXPet->m_vPos = at;
        if (auto* pet = dynamic_cast<CXPlayer*>(hero->m_pXPet)) pet->m_nGauge = 0;
    }
    if (hero->m_pXShadow) hero->m_pXShadow->m_vPos = at;
}

bool IsZero(const PVRTVec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

void CXStageManager::OnTransform() {
    const CXGameServer* server = doors::GameServer();
    if (m_nStageTick == 0 && server && server->m_iStage == kRainStage) m_bWeather = 1;
    CheckStageClear();  // advance, continue lapse, results, end timer
    CheckRestart();     // the return from a pit
    SetWeather();       // rain
    ++m_nStageTick;
}

void CXStageManager::CheckStageClear() {
    if (m_nResultFrame == 1) {
        if (CXGameInBuy* host = doors::HostBridge()) host->OnVisibleAdView(1);
    }
    if (m_iGameOverType == ID_GAMEOVER_NONE) return;
    CXGameServer* server = doors::GameServer();

    if (m_iGameOverType == ID_GAMEOVER_CLEAR && !m_bResultSent) {
        m_bResultSent = 1;
        if (server) {
            server->m_iStage = std::min(server->m_iStage, kLastStage - 1) + 1;
            server->ResetGameContinue();
        }
    }
    if (m_iGameOverType == ID_GAMEOVER_CONTINUE && server && server->m_iGameContinue == 0)
        m_iGameOverType = ID_GAMEOVER_OVER;

    const CXViewEntry* view = doors::CurrentView();
    if (view && view->m_iNextViewID == CXViewEntry::ID_VIEW_SHOP && !m_bResultSent) {
        m_bResultSent = 1;
        SendResults();
    }
    m_bPlaying = 0;
    ++m_nResultFrame;
}

void CXStageManager::SendResults() {
    CXGameServer* server = doors::GameServer();
    if (!server) {
        pf::log("Error CXStageManager: no game server for the run's results ");
        return;
    }
    server->m_pResultValue[1] += server->m_fGoldPet;
    pf::log("GO CXRenderEngine::ID_VIEW_SHOP %d %.2f \n", m_nResultFrame, server->m_fGoldPet);
    server->OnSendMessageGameResultValue(CXGameServer::ID_RESULT_HISCORE, 0);
    server->OnSendMessageGameResultValue(CXGameServer::ID_RESULT_GOLD, 0);
    server->OnSendMessageGameResultValue(CXGameServer::ID_RESULT_HISTAGE, 0);
}

PVRTVec3 CXStageManager::RestartPoint() const {
    PVRTVec3 at = m_vRestartPos;
    for (const XCheckPoint& point : m_XCheckPoint) {
        if (!point.m_bReached || IsZero(point.m_vPos)) continue;
        at = point.m_vPos;
        pf::log("0. 낙사 위치에서 죽었을 때, 특정위치로 이동. ");
    }
    pf::log("1. 낙사 위치에서 죽었을 때, 특정위치로 이동. ");
    return at;
}

void CXStageManager::CheckRestart() {
    if (m_nRestart == 0) return;
    CXRenderCamera* camera = doors::Camera();
    m_bPlaying = 0;
    if (camera) camera->m_bFollow = 0;
    if (m_nRestart++ < kRestartFrames) return;

    m_nRestart = 0;
    // A stage that ended meanwhile stays ended.
    m_bPlaying = m_iGameOverType == ID_GAMEOVER_NONE ? 1 : 0;
    if (!camera) return;
    camera->m_bFollow = 1;
    CXObj* hero = camera->m_pXTarget;
    if (!hero) return;
    BringBack(*hero, RestartPoint());
    camera->SetCamera(hero);
}

void CXStageManager::SetWeather() {
    if (!m_bWeather) return;
    const CXRenderCamera* camera = doors::Camera();
    const CXObj* target = camera ? camera->m_pXTarget : nullptr;
    if (!target) return;
    const float facing = target->m_XRenderDESC.m_iFlip == 0 ? 1.0f : -1.0f;
    const int list = target->m_nCurTick % kRainBehindEvery == 0 ? CXObjManager::ID_LIST_BOX1 : CXObjManager::ID_LIST_FX;
    CXObj* drop = CXCreateObj::SetGroup(CXIDObject::ID_FX_RAIN, list);
    if (!drop) return;
    const int r1 = pf::rand(), r2 = pf::rand(), r3 = pf::rand(), r4 = pf::rand();
    drop->m_vPos = target->m_vPos;
    drop->m_vPos.x += static_cast<float>(r1 % kRainSpreadX - kRainSpreadX / 2) + kRainAhead * facing;
    drop->m_vPos.y += static_cast<float>(r2 % kRainSpreadY - kRainSpreadY / 2) - kRainAbove;
    drop->m_vVelocity.x = (static_cast<float>(r3 % kRainSpeedSteps) + kRainSpeedXBase) * kRainSpeedUnit;
    drop->m_vVelocity.y = (static_cast<float>(r4 % kRainSpeedSteps) + kRainSpeedYBase) * kRainSpeedUnit;
}
