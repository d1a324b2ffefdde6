/*
 * Binds each map-placed spawner to a state record and creates the hero, enemy or object that
 * record names. SetObj decodes the spawner code; hero and object spawners then make their attempt
 * at once, while enemy spawners try again on each update. An attempt asks for permission first,
 * then for the timing, and only then creates, places and turns the new object before the set-up of
 * its kind adjusts it. That order matters, because the timing step uses up the single shot or
 * counts a creation.
 */
#include "world/CXObject.h"

#include "data/CXStateGlobalLoader.h"
#include "data/CXStateLoader.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXSpriteSlots.h"
#include "world/CXStageManager.h"

namespace {

// The parameter (motion index) with which an enemy spawner may also create
// inside the creation window when the target is near.
constexpr int kParamNearTarget = 2;
// Objects stand on their cell; created characters start 2 above the cell's bottom.
constexpr float kSpawnLift = 2.0f;

// The revive effect of a hero continued with gems.
constexpr int kReviveMotion = 8;
constexpr float kReviveZ = -1150.0f;
constexpr int kReviveFrameDelay = 3;  // ticks per frame
constexpr int kReviveBlend = 3;
constexpr float kReviveOffsetY = 20.0f;

CXGameServer* GameServer() {
    return doors::GameServer();
}

// Falls back to character 0 when there is no game server.
int SelectedHero() {
    const CXGameServer* server = GameServer();
    return server ? server->m_XUserInfo.m_iMyCharacter : 0;
}

// Makes `obj` face `target`: left when it stands to the right of it.
void FaceTarget(CXObj& obj, const CXObj& target) {
    // Equal x counts as facing right. With obj at 300 and the target at 100, the flip is 1 and a
    // character's direction is -1.
    const bool left = obj.m_vPos.x > target.m_vPos.x;
    obj.m_XRenderDESC.m_iFlip = left ? 1 : 0;
    if (auto* player = dynamic_cast<CXPlayer*>(&obj)) player->m_fDirX = left ? -1.0f : 1.0f;
}

}  // namespace

void CXObject::OnTransform() {
    if (m_iRegenKind == ID_REGEN_ENEMY) OnCreateRegen();
}

void CXObject::OnRender2D() {
    if (m_bDraw) CXObj::OnRender2D();
}

void CXObject::SetObj(CXObj* mapObject) {
    if (!mapObject) return;
    const int code = mapObject->m_iID;
    int row = CXStateLoader::ID_STATE_ENEMY;
    int id = code;
    m_iRegenKind = ID_REGEN_ENEMY;
    // The highest range is tested first, since hero codes also pass the object test. Code 42 gives
    // enemy record 42 and code 503 gives object record 3; code 1000 with character 2 selected
    // gives player record 2.
    if (code >= kCodeHero) {
        m_iRegenKind = ID_REGEN_HERO;
        row = CXStateLoader::ID_STATE_PLAYER;
        id = code - kCodeHero + SelectedHero();
    } else if (code >= kCodeObject) {
        m_iRegenKind = ID_REGEN_OBJECT;
        row = CXStateLoader::ID_STATE_OBJECT;
        id = code - kCodeObject;
    }
    const CXStateLoader* states = doors::States();
    m_pXState = states ? states->GetXState(row, id) : nullptr;
    if (!m_pXState) {
        pf::log("Warning CXObject::SetObj: no state record %d in row %d ", id, row);
        return;
    }
    m_iCreateID = m_pXState->iID;
    m_nRegenTick = m_pXState->RegenTick;
    if (m_iRegenKind != ID_REGEN_ENEMY) OnCreateRegen();
}

void CXObject::OnCreateRegen() {
    // Stays null when SetObj found no record, so such a spawner creates nothing.
    if (!m_pXState) return;
    int offset = 0;
    bool continued = false;
    if (!MayCreate(offset, continued) || !IsRegenDue()) return;

    CXObj* obj = CXCreateObj::Set(offset + m_iCreateID);
    if (!obj) return;
    // Read only after MayCreate, which may have moved a hero spawner to the resume position.
    obj->m_vPos.x = m_vPos.x + m_vSize.x * 0.5f;
    obj->m_vPos.y = m_vPos.y - kSpawnLift;
    auto* player = dynamic_cast<CXPlayer*>(obj);
    if (player) player->m_fJumpDown = CXPlayer::kFallStartAngle;
    if (m_pXTarget) FaceTarget(*obj, *m_pXTarget);

    switch (m_iRegenKind) {
        case ID_REGEN_OBJECT: SetupObject(obj); break;
        case ID_REGEN_ENEMY: SetupEnemy(obj); break;
        default: SetupHero(obj, continued); break;
    }
    if (!player) return;
    // IsRegenDue has already cleared m_bOnce for a once-only spawner, so its character gets 0,
    // while one from a periodic spawner gets 1.
    player->m_bSpawned = m_bOnce;
    player->SetParam(m_pXState);
}

bool CXObject::MayCreate(int& offset, bool& continued) {
    switch (m_iRegenKind) {
        case ID_REGEN_OBJECT:
            offset = CXIDObject::ID_BOX_OFFSET;
            return true;
        case ID_REGEN_HERO: {
            offset = 0;
            // Stored before the resume position can replace m_vPos, so the restart position is the
            // spawner's own place.
            if (CXStageManager* stage = doors::StageManager()) stage->m_vRestartPos = m_vPos;
            CXGameServer* server = GameServer();
            if (server && server->m_XRegen.m_bRegen) {
                server->m_XRegen.m_bRegen = 0;
                pf::log("OnCreateRegen 젬으로 컨티뉴를 하면, 특정위치로 이동. ");
                continued = true;
                PVRTVec3& resume = server->m_XRegen.m_vPos;
                // An all-zero position means none was set, and the hero appears at the spawner. A
                // used position is zeroed so that it serves one continue only.
                if (resume.x != 0.0f || resume.y != 0.0f || resume.z != 0.0f) {
                    m_vPos = resume;
                    resume = PVRTVec3();
                }
            }
            return true;
        }
        case ID_REGEN_ENEMY: break;
        default: return false;
    }

    offset = CXIDObject::ID_ENEMY_OFFSET;
    const CXRenderCamera* camera = doors::Camera();
    CXObjManager* manager = doors::ObjManager();
    const CXStateGlobalLoader* global = doors::GlobalSettings();
    CXObj* target = camera ? camera->m_pXTarget : nullptr;
    if (!target || target->m_iID == CXIDObject::ID_PLAYER_DEAD || !camera->m_bFollow || !manager || !global) return false;
    // Remembered on tick 0 only; later updates compare against this pointer and never replace it.
    if (m_nCurTick == 0) m_pXTarget = target;
    // A remembered hero that is no longer the camera's target may be gone:
    // it is never looked at again.
    if (!m_pXTarget || m_pXTarget != target) return false;
    // IsClipping gives 1 outside the window, so enemies normally appear beyond the creation window
    // around the target.
    if (manager->IsClipping(this, m_pXTarget, global->GetClipping().vCreateEnemy)) return true;
    // Inside the window, outside the player's view rule: only near the hero.
    const float nearDistance = CXRenderDevice::m_vScreenSize.x * 0.5f;
    return m_XRenderDESC.m_iSprite == kParamNearTarget && (m_pXTarget->m_vPos - m_vPos).length() <= nearDistance;
}

bool CXObject::IsRegenDue() {
    // A period of 0 means a single creation, which may happen on any tick, including 0.
    if (m_nRegenTick == 0) {
        if (!m_bOnce) return false;
        m_bOnce = 0;
        // OnCreateRegen goes on reading this spawner's fields after the message, so the removal
        // has to be deferred.
        OnSendMessage(ID_MSG_DELETE, this);
        return true;
    }
    if (m_nCurTick == 0) return false;
    // The first creation comes at the first allowed frame.
    const int period = m_nRegenCount == 0 ? 1 : m_nRegenTick;
    // Later creations fall on multiples of the period, not a full period after the last one. With
    // a period of 100 and a first creation at tick 37, the next is due at tick 100; if MayCreate
    // refuses that tick, the next chance is tick 200.
    if (m_nCurTick % period != 0) return false;
    ++m_nRegenCount;
    return true;
}

void CXObject::SetupHero(CXObj* obj, bool continued) {
    obj->m_XRenderDESC.m_iFlip = 0;
    auto* hero = dynamic_cast<CXPlayer*>(obj);
    if (hero) hero->m_fDirX = 1.0f;
    if (CXRenderCamera* camera = doors::Camera()) camera->SetCamera(obj);
    // The revive effect and the invincibility belong to a continue; a normal start ends here.
    if (!continued || !hero) return;

    hero->m_nInvincible = 1;
    auto* revive = dynamic_cast<CXFx*>(CXCreateObj::Set(CXIDObject::ID_FX_GENERAL));
    if (!revive) return;
    revive->Create2D(BattleSlot::kFxCommon);
    revive->SetMotion(kReviveMotion);
    revive->m_vPos = PVRTVec3(hero->m_vPos.x, hero->m_vPos.y, kReviveZ);
    revive->m_vScale = PVRTVec3(1.0f, 1.0f, 1.0f);
    revive->m_nFrameDelay = kReviveFrameDelay;
    revive->m_XRenderDESC.m_iBlend = kReviveBlend;
    revive->m_pXTarget = hero;
    revive->m_vOffset = PVRTVec3(0.0f, kReviveOffsetY, 0.0f);
}

void CXObject::SetupEnemy(CXObj* obj) {
    auto* enemy = dynamic_cast<CXPlayer*>(obj);
    if (!enemy) return;
    // An enemy with no speed takes the map's facing, replacing the flip FaceTarget has just set.
    if (m_pXState->fSpeed == 0.0f) {
        enemy->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
        enemy->m_fDirX = -1.0f;
    }
    // Parameter 0 keeps the enemy's own AI type. The same value is tested in MayCreate, so
    // parameter 2 both allows creation near the target and selects AI type 2.
    if (m_XRenderDESC.m_iSprite != 0) enemy->m_iTypeAI = m_XRenderDESC.m_iSprite;
}

void CXObject::SetupObject(CXObj* obj) {
    // Cancels the fall start that OnCreateRegen gives every created character.
    if (auto* player = dynamic_cast<CXPlayer*>(obj)) player->m_fJumpDown = 0.0f;
    // Replaces the character placement of OnCreateRegen with the middle of the cell plus the
    // object's own offset.
    obj->m_vPos.x = m_vPos.x + m_vSize.x * 0.5f + obj->m_vOffset.x;
    obj->m_vPos.y = m_vPos.y + m_vSize.y * 0.5f + obj->m_vOffset.y;
    obj->m_vPos.z = obj->m_vOffset.z + (obj->m_vPos.z - m_vPos.z) - 1.0f;
    // Objects face the opposite way to the map's marking.
    obj->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip == 0 ? 1 : 0;
    // The parameter is the motion plus one, which leaves 0 free to mean no change: 1 selects
    // motion 0 and 3 selects motion 2.
    if (m_XRenderDESC.m_iSprite != 0) obj->SetMotion(m_XRenderDESC.m_iSprite - 1);
}
