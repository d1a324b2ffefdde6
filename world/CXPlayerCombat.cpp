#include "world/CXPlayer.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "render/CXSpriteData.h"
#include "ui/CXRenderUI.h"
#include "world/CXCollide.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXPlayerCombatShared.h"
#include "world/CXRenderCamera.h"
#include "world/CXShoot.h"
#include "world/CXSpriteSlots.h"

// Attacks, hits, damage, death, the score of a defeated enemy and the
// removal of a character with its companions.

namespace {

using combat::kBlendAdd;
using combat::PlayWave;

// Sounds.
constexpr int kSoundHazard = 1;      // hurt by a hazard box or a laser
constexpr int kSoundExplode = 7;
constexpr int kSoundHeavyDeath = 8;  // the heavy enemies' fall
constexpr int kSoundStompKill = 10;
constexpr int kSoundStomp = 15;
constexpr int kSoundHurtA = 32;      // enemies: one of three, 1/2, 1/4, 1/4
constexpr int kSoundHurtB = 33;
constexpr int kSoundHurtC = 34;      // also every hero's and pet's hurt sound
constexpr int kMusicDefeat = 4;      // played once

// Behaviour types and guards of the enemy table.
constexpr int kTypeSpiked = 3;
constexpr int kTypeFlyingCorpse = 4;
constexpr int kTypeStompable = 5;
constexpr int kTypeArmedJump = 6;
constexpr int kGuardBreaks = 1;  // the guard breaks at the end of its hurt motion

// Motions in which a character's attack box is live.
constexpr int kArmedMotions[] = {3, 5, 10, 11, 12};
constexpr int kSpikedMotions[] = {0, 1, 7, 9};  // spiked characters are always armed
constexpr int kArmedJumpMotion = 2;

// The stomp.
constexpr int kStompFxMotion = 0;
constexpr float kStompFxScale = 1.5f;
constexpr float kStompFxZ = -1100.0f;
constexpr float kStompBounceStep = 21.0f;  // jump step of the bounce, degrees

// Hazards whose hits sound like hazards: boxes 192 and 199, the laser 201.
constexpr int kHazardIds[] = {192, 199, 201};

// Exploding enemies (22, 44): their blast.
constexpr int kExplodingIds[] = {22, 44};
constexpr int kBlastSlot = 192;
constexpr int kBlastMotion = 2;
constexpr float kBlastScale = 1.1f;
constexpr float kBlastRise = 25.0f;  // above the body's centre

// The corpse.
constexpr int kCorpseMotion = 9;
constexpr float kCorpseSpeed = 30.0f;  // units per frame, away from the killer and up
constexpr int kCorpseLife = 50;        // frames of flight
constexpr int kCorpseStartDelay = 5;   // frames it waits before flying
constexpr int kCorpseStillEnemy = 29;  // its corpse never flies

// Heavy enemies that fall with a thud; enemies that throw a shot as they die.
constexpr int kHeavyIds[] = {7, 11, 15, 24, 33};
constexpr int kDeathShotIds[] = {8, 16, 42};
constexpr int kDeathShotMotion = 14;
constexpr float kDeathShotSpeed = 24.0f;  // units per frame in the facing direction
constexpr int kDeathShotKind = 3;

// The score.
constexpr float kScorePerHP = 100.0f;
constexpr float kScoreBoost = 2.0f;
constexpr int kBoostScore = 2;       // entry of the run's boost items
constexpr int kBoostExtraLife = 4;
constexpr float kComboStep = 0.1f;   // per kill of the combo
constexpr int kComboCapFrom = 30;    // the factor stays at kComboCap from here
constexpr float kComboCap = 4.0f;
constexpr int kScoreFxSlot = 188;
constexpr float kScoreFxZ = -1200.0f;
constexpr int kScoreFont = 4;
constexpr float kScoreTextSize = 60.0f;
constexpr float kScoreTextRise = -20.0f;  // initial y velocity

// Pets that raise the score: id and bonus per power level.
struct XScorePet {
    int id;
    float perLevel;
};
constexpr XScorePet kScorePets[] = {{124, 0.015f}, {125, 0.01f}, {127, 0.01f}};

constexpr float kAnchorRise = 10.0f;  // the dead-hero anchor sits this far above the feet

// Whom each side attacks: enemies the heroes and pets; heroes and pets the
// enemies, then the enemies' shots. Shots and boxes attack on their own.
struct XTargetLists {
    int attacker;
    int count;
    int lists[2];
};
constexpr XTargetLists kTargetLists[] = {
    {CXObjManager::ID_LIST_ENEMY, 1, {CXObjManager::ID_LIST_HERO, 0}},
    {CXObjManager::ID_LIST_HERO, 2, {CXObjManager::ID_LIST_ENEMY, CXObjManager::ID_LIST_ENEMY_SHOT}},
};

bool Contains(std::initializer_list<int> values, int v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

template <size_t N>
bool Contains(const int (&values)[N], int v) {
    return std::find(std::begin(values), std::end(values), v) != std::end(values);
}

bool IsTileList(int listType) {
    return Contains({CXObjManager::ID_LIST_TILE0, CXObjManager::ID_LIST_TILE12, CXObjManager::ID_LIST_TILE_SPECIAL},
                    listType);
}

// Boxes, characters and shots hit with their power and push; anything else with neither.
const CXPlayer* Striker(const CXObj* sender) {
    if (!sender) return nullptr;
    if (!Contains({CXObjManager::ID_LIST_BOX3, CXObjManager::ID_LIST_ENEMY, CXObjManager::ID_LIST_HERO,
                   CXObjManager::ID_LIST_ENEMY_SHOT, CXObjManager::ID_LIST_HERO_SHOT},
                  sender->m_iListType))
        return nullptr;
    return dynamic_cast<const CXPlayer*>(sender);
}

// Enemies cry one of three sounds: a first random bit picks the first, a second one of the others.
int HurtSound(const CXObj& victim) {
    if (victim.m_iListType != CXObjManager::ID_LIST_ENEMY) return kSoundHurtC;
    if (pf::rand() % 2 == 0) return kSoundHurtA;
    return pf::rand() % 2 == 0 ? kSoundHurtB : kSoundHurtC;
}

// The collision box as a rotated rectangle, centred on the body.
XRectOBB BodyRect(const CXObj& obj) {
    const float cy = obj.m_bCenterY ? obj.m_vPos.y : obj.m_vPos.y - obj.m_vSize.y / 2.0f;
    const float angle = obj.m_XRenderDESC.m_iFlip ? 180.0f - obj.m_vRot.z : obj.m_vRot.z;
    return {PVRTVec3(obj.m_vPos.x, cy, 0.0f), PVRTVec3(obj.m_vSize.x, obj.m_vSize.y, 0.0f),
            PVRTVec3(0.0f, 0.0f, angle)};
}

bool IsArmed(const CXPlayer& p) {
    const int motion = p.m_XRenderDESC.m_iSprite;
    if (Contains(kArmedMotions, motion)) return true;
    if (p.m_iTypeAI == kTypeSpiked && Contains(kSpikedMotions, motion)) return true;
    return p.m_iTypeAI == kTypeArmedJump && motion == kArmedJumpMotion;
}

}  // namespace

void CXPlayer::SetAttack() {
    if (!m_pVXSprite || !m_bVisible) return;
    const _tVXSPRITE& sprite = *m_pVXSprite;
    const int motion = m_XRenderDESC.m_iSprite;
    const int frame = m_XRenderDESC.m_iFrame;
    if (!sprite.m_pAni || motion < 0 || motion >= sprite.m_nAni) return;
    const _tVXSPRITEANI& ani = sprite.m_pAni[motion];
    if (!ani.m_pFrame || frame < 0 || frame >= ani.m_nFrameCount) return;
    const _tVXSPRITEFRAME& box = ani.m_pFrame[frame];
    const float sx = m_vScale.x;
    const float sy = m_vScale.y;
    m_vAttackRect = PVRTVec4(sx * box.m_iBoxLeft, sy * box.m_iBoxTop, sx * (box.m_iBoxRight - box.m_iBoxLeft),
                             sy * (box.m_iBoxBottom - box.m_iBoxTop));
}

void CXPlayer::ResetAttack() {
    m_vAttackRect = PVRTVec4();
}

void CXPlayer::OnAttack() {
    ResetAttack();
    if (!IsArmed(*this)) return;
    SetAttack();

    const XTargetLists* side = nullptr;
    for (const XTargetLists& rule : kTargetLists)
        if (rule.attacker == m_iListType) side = &rule;
    CXObjManager* objects = doors::ObjManager();
    if (!side || !objects) return;

    for (int i = 0; i < side->count; ++i) {
        const int list = side->lists[i];
        // A copy: hits create and remove objects.
        const std::vector<CXObj*> targets = objects->m_listXObj[list];
        for (CXObj* obj : targets) {
            auto* target = dynamic_cast<CXPlayer*>(obj);
            // A target removed earlier in this frame is no longer there to hit.
            if (!target || target == this || target->IsDeleted()) continue;
            if (!target->m_bCollide || target->m_nInvincible != 0) continue;
            bool hit = false;
            if (!m_bOBB && !target->m_bOBB) {
                hit = IsAttackCollide(target);
            } else {
                const XRectOBB a = BodyRect(*this), b = BodyRect(*target);
                hit = CXCollide::IsRect2D(&a, &b) != 0;
            }
            if (!hit) continue;
            target->OnSendMessage(ID_MSG_ATTACK, this);
            OnAttackJump(target);
            if (IsDeleted()) return;  // killed by the spikes it fell on
        }
    }
}

bool CXPlayer::IsAttackCollide(CXObj* target) {
    if (!target) return false;
    const PVRTVec4& a = m_vAttackRect;
    const PVRTVec3& ts = target->m_vSize;
    if (a.z == 0.0f || a.w == 0.0f || ts.x == 0.0f || ts.y == 0.0f) return false;
    const float ax = m_XRenderDESC.m_iFlip ? -a.x - a.z : a.x;
    const PVRTVec3& t = target->m_vPos;
    float bx = t.x - ts.x / 2.0f;
    float by = target->m_bCenterY ? t.y - ts.y / 2.0f : t.y - ts.y;
    if (IsTileList(target->m_iListType)) {
        bx = t.x;
        by = t.y;
    }
    return CXCollide::IsRect2D(m_vPos.x + ax, m_vPos.y + a.y, a.z, a.w, bx, by, ts.x, ts.y) != 0;
}

void CXPlayer::OnAttackJump(CXObj* obj) {
    if (!m_bHit || !m_bCollide || m_fAttackPower == 0.0f || !obj) return;
    auto* target = dynamic_cast<CXPlayer*>(obj);
    if (!target) return;
    const bool isShot = target->m_iListType == CXObjManager::ID_LIST_ENEMY_SHOT;
    const bool isEnemy = target->m_iListType == CXObjManager::ID_LIST_ENEMY;
    auto* shot = isShot ? dynamic_cast<CXShoot*>(target) : nullptr;
    if (!isShot && !isEnemy) return;
    // Shots that pass through cannot be stood on; nor can an enemy that takes no
    // hits or whose breaking guard is already down.
    if (isShot && (!shot || shot->m_iShootKind == 1 || shot->m_iShootKind == 2)) return;
    const bool guardDown = target->m_iGuard == kGuardBreaks && target->m_XRenderDESC.m_iSprite == ID_MOTION_HURT;
    if (isEnemy && (!target->m_bHit || guardDown)) return;

    if (isEnemy) {
        combat::MakeFx(BattleSlot::kFxCommon, kStompFxMotion,
                       PVRTVec3(target->m_vPos.x, target->m_vPos.y - target->m_vSize.y, kStompFxZ),
                       PVRTVec3(kStompFxScale, kStompFxScale, 1.0f), kBlendAdd, 0);
    }
    // Only a falling attacker bounces.
    if (m_fJumpDown == 0.0f) return;
    OnResetParam();
    m_fJumpUp = 1.0f;
    m_fJumpDown = 0.0f;
    m_fJumpStep = kStompBounceStep;

    if (shot) {
        shot->m_bHitRemove = 1;
        return;
    }
    if (target->m_iTypeAI == kTypeStompable) target->OnSendMessage(ID_MSG_STOMP, this);
    if (target->m_iTypeAI == kTypeSpiked) {
        OnSendMessage(ID_MSG_ATTACK, target);  // the spikes hurt
        return;
    }
    PlayWave(target->m_fHP <= 0.0f ? kSoundStompKill : kSoundStomp);
}

void CXPlayer::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    if (msg == ID_MSG_DELETE) {
        OnDeactiveFx(sender);
        Release();
        CXObj::OnSendMessage(msg, sender);
        return;
    }
    if (msg != ID_MSG_ATTACK && msg != ID_MSG_STOMP) return;

    const CXPlayer* striker = Striker(sender);
    const float power = striker ? striker->m_fAttackPower : 0.0f;
    float push = striker ? striker->m_fAttackPush : 0.0f;
    const int motion = m_XRenderDESC.m_iSprite;

    float damage = power;
    if (m_iListType == CXObjManager::ID_LIST_HERO && !combat::IsPlaying()) damage = 0.0f;
    if (motion == ID_MOTION_HURT || motion == ID_MOTION_KNOCK || m_nHurt != 0 || !m_bHit || m_nInvincible != 0)
        damage = 0.0f;
    if (m_iGuard == 1 || m_iGuard == 2) {
        m_fKnockBack = 0.0f;
        SetMotion(ID_MOTION_HURT);
        damage = 0.0f;
        push = 0.0f;
    }
    if (m_iTypeAI == kTypeStompable) {
        damage = 0.0f;
        // A hero shot that bounces off a stompable enemy counts its hits again.
        if (sender && sender->m_iListType == CXObjManager::ID_LIST_HERO_SHOT)
            if (auto* shot = dynamic_cast<CXShoot*>(sender)) shot->m_iShootKind = 0;
    }
    if (msg == ID_MSG_STOMP) damage = power;

    bool landed = false;
    const bool armoured = m_bSuperArmor && m_fAttackPower != 0.0f && motion >= ID_MOTION_ATTACK0 &&
                          motion <= ID_MOTION_ATTACK0 + 2;
    if (!armoured) {
        m_fHP -= damage;
        landed = damage != 0.0f;
        if (landed) OnHitFx(sender);
    }
    if (m_iTypeAI == kTypeStompable) {
        push = m_fAttackPush;
        landed = true;
    }

    if (m_fHP <= 0.0f) {
        m_fHP = 0.0f;
        // A character stomped to death without being stompable (a pit) just vanishes.
        if (msg != ID_MSG_STOMP || m_iTypeAI == kTypeStompable) ReleaseMotion(sender);
        OnDeactiveFx(sender);
        Release();
        CXObj::OnSendMessage(ID_MSG_DELETE, sender);
        return;
    }
    if (!landed) return;

    if (sender) PlayWave(Contains(kHazardIds, sender->m_iID) ? kSoundHazard : HurtSound(*this));
    SetMotion(ID_MOTION_HURT);
    if (m_nHurt != 0) return;
    m_nHurt = 1;
    // The push needs a direction: without a sender there is none.
    if (push == 0.0f || m_fKnockBack != 0.0f || !sender) return;
    m_fJumpUp = 0.0f;
    m_fJumpDown = kFallStartAngle;  // it drops from where it is
    m_fJumpDirX = 0.0f;
    m_bDoubleJump = 0;
    m_bDoubleJumped = 0;
    const bool fromLeft = m_vPos.x - sender->m_vPos.x > 0.0f;
    m_iKnockDir = fromLeft ? 1 : -1;
    m_XRenderDESC.m_iFlip = fromLeft ? 1 : 0;  // it faces the sender
    m_fKnockBack = push;
}

void CXPlayer::OnHitFx(CXObj*) {
    const bool flashes = m_iListType == CXObjManager::ID_LIST_HERO ||
                         (m_iListType == CXObjManager::ID_LIST_ENEMY && m_iGuard != kGuardBreaks && m_fHP > 0.0f);
    if (flashes && m_nHitFlash == 0) m_nHitFlash = 1;
    if (!Contains(kExplodingIds, m_iID)) return;

    PlayWave(kSoundExplode);
    auto* blast = dynamic_cast<CXShoot*>(CXCreateObj::Set(CXIDObject::ID_SHOOT_ENEMY));
    if (!blast) return;
    blast->Create2D(kBlastSlot);
    blast->SetMotion(kBlastMotion);
    blast->m_vScale = PVRTVec3(kBlastScale, kBlastScale, 1.0f);
    blast->m_vPos = PVRTVec3(m_vPos.x, m_vPos.y - m_vSize.y / 2.0f - kBlastRise, m_vPos.z);
    blast->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
    blast->m_fAttackPower = m_fAttackPower;
    blast->m_fAttackPush = m_fAttackPush;
    blast->SetAttack();  // scaled by the blast's 1.1
    blast->SetCollide();
    blast->m_iLife = 0;
    blast->m_iShootKind = 1;
    blast->m_bRearm = 1;
}

void CXPlayer::ReleaseMotion(CXObj* killer) {
    if (!killer) return;
    float speed = m_fSpeed != 0.0f ? kCorpseSpeed : 0.0f;
    if (m_iID == kCorpseStillEnemy) speed = 0.0f;
    if (m_iTypeAI == kTypeFlyingCorpse) speed = kCorpseSpeed;
    const bool awayRight = m_vPos.x - killer->m_vPos.x > 0.0f;
    const int slot = m_pVXSprite ? m_pVXSprite->m_iID : -1;

    if (m_iGuard != kGuardBreaks && slot < 0) {
        pf::log("Warning CXPlayer::ReleaseMotion: object %d has no sprite for its corpse", m_iID);
    } else if (m_iGuard != kGuardBreaks) {
        if (auto* corpse = CXFx::Make(CXIDObject::ID_FX_GENERAL, m_vPos)) {
            corpse->Create2D(slot);
            corpse->SetMotion(kCorpseMotion);
            if (corpse->m_nFrameCount == 0)
                pf::log("Warning CXPlayer::ReleaseMotion: sprite %d has no motion %d", slot, kCorpseMotion);
            corpse->m_vScale = m_vScale;
            corpse->m_XRenderDESC.m_iFlip = awayRight ? 1 : 0;  // it faces the killer
            corpse->m_vVelocity = PVRTVec3(awayRight ? speed : -speed, -speed, 0.0f);
            corpse->m_bHoldLast = 1;
            corpse->m_iLifeTick = speed != 0.0f ? kCorpseLife : 0;
            corpse->m_iStartDelay = kCorpseStartDelay;
        }
    }

    if (Contains(kHeavyIds, m_iID)) PlayWave(kSoundHeavyDeath);
    if (Contains(kDeathShotIds, m_iID)) {
        if (auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(CXIDObject::ID_SHOOT_ENEMY))) {
            shot->m_vPos = m_vPos;
            shot->m_vScale = m_vScale;
            shot->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
            shot->m_vVelocity.x = GetDirectX() * kDeathShotSpeed;
            shot->m_fAttackPower = 1.0f;
            shot->m_fAttackPush = m_fAttackPush;
            shot->SetShootID(this, kDeathShotMotion);  // own sheet, attack box from its frame
            shot->m_iShootKind = kDeathShotKind;
        }
    }
    PlayWave(HurtSound(*this));
    // The drop ends the death show.
    CreateItems();
}

void CXPlayer::OnDeactiveFx(CXObj* killer) {
    if (m_iListType != CXObjManager::ID_LIST_ENEMY || !killer || !combat::IsPlaying()) return;
    if (killer->m_iListType != CXObjManager::ID_LIST_HERO && killer->m_iListType != CXObjManager::ID_LIST_HERO_SHOT)
        return;
    const auto* hunter = dynamic_cast<const CXPlayer*>(killer);
    if (!hunter) return;

    float score = m_fMaxHP * kScorePerHP;
    if (const auto* pet = dynamic_cast<const CXPlayer*>(hunter->m_pXPet)) {
        for (const XScorePet& bonus : kScorePets)
            if (bonus.id == pet->m_iID) score *= 1.0f + bonus.perLevel * static_cast<float>(pet->m_XFileLevel.iAPLV);
    }
    // The combo before this kill sets its factor.
    int combo = 0;
    if (CXRenderUI* hud = doors::BattleUI()) {
        combo = hud->m_iCombo;
        ++hud->m_iCombo;
        hud->m_nComboTick = 0;
    }
    CXGameServer* server = doors::GameServer();
    if (server && server->m_bBoostItem[kBoostScore]) score *= kScoreBoost;
    if (combo >= kComboCapFrom) score *= kComboCap;
    else if (combo > 0) score *= 1.0f + kComboStep * static_cast<float>(combo + 1);

    if (CXFx* flash = combat::MakeFx(kScoreFxSlot, 0, PVRTVec3(m_vPos.x, m_vPos.y - m_vSize.y / 2.0f, kScoreFxZ),
                                     PVRTVec3(1.0f, 1.0f, 1.0f), 0, 0))
        flash->m_XRenderDESC.m_iBlendEx = kBlendAdd;
    if (CXFx* text = CXFx::Make(CXIDObject::ID_FX_TEXT, PVRTVec3(m_vPos.x, m_vPos.y - m_vSize.y, m_vPos.z))) {
        text->m_vVelocity.y = kScoreTextRise;
        text->SetFont(kScoreFont, "+" + std::to_string(static_cast<int>(score)), PVRTVec3(0.0f, 0.0f, kScoreTextSize));
    }
    if (server) server->m_pResultValue[0] += score;
}

void CXPlayer::Release() {
    // Companions leave with the character.
    for (CXObj** companion : {&m_pXPet, &m_pXShadow, &m_pXGuard}) {
        if (*companion) (*companion)->OnSendMessage(ID_MSG_DELETE, this);
        *companion = nullptr;
    }
    m_pXStatePlayer = nullptr;  // inert from now on
    if (!m_bPlayer) return;

    // The hero's end.
    if (CXMusic* music = doors::Music()) music->SetMusic(kMusicDefeat, 0);
    CXObj* anchor = CXCreateObj::Set(CXIDObject::ID_PLAYER_DEAD);
    if (anchor) anchor->m_vPos = PVRTVec3(m_vPos.x, m_vPos.y - kAnchorRise, m_vPos.z);
    if (CXRenderCamera* camera = doors::Camera()) camera->m_pXTarget = anchor;  // eases to it, no jump

    CXGameServer* server = doors::GameServer();
    const int lives = server ? server->m_bBoostItem[kBoostExtraLife] : 0;
    pf::log("Player: iLife %d %.2f %.2f \n", lives - 1, m_fHP, m_fMaxHP);
    CXStageManager* stage = doors::StageManager();
    if (stage) {
        if (stage->m_nResultFrame == 0) stage->m_nResultFrame = 1;
        stage->m_iGameOverType = lives < 1 ? CXStageManager::ID_GAMEOVER_CONTINUE : CXStageManager::ID_GAMEOVER_LIFE;
        stage->m_nRestart = 0;
    }
    if (lives >= 1) {
        m_fHP = 0.0f;  // the next hero starts with full hit points
        pf::log("ID_VIEWBATTLE_HASLIFE: %.2f %.2f \n", 0.0f, m_fMaxHP);
    }
    if (server) {
        server->m_fSaveHP = m_fHP;
        server->m_bBoostItem[kBoostExtraLife] = lives - 1;
        server->m_nSaveGauge = m_nGauge;
    }
}
