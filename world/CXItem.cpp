/*
 * Runs the items a hero picks up: it moves them, detects the pickup, pays the reward and removes
 * them. Each frame OnTransform sets a curve velocity, applies it, tests for a collector and then
 * steers the item towards a magnet hero. Pickup, expiry and a fountain's end all go through
 * OnSendMessage with the delete message, whose sender decides the outcome: a collector gets gold
 * or a status plus effects, while null removes the item silently. What a pickup gives is looked up
 * by item id in one table, so rewards, sounds and effects are changed there.
 */
#include "world/CXItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CXMusic.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderUI.h"
#include "world/CXCollide.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXSpriteSlots.h"
#include "world/CXTransform.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kCurveStep = 19.0f;        // degrees per frame unless the z velocity says otherwise
constexpr float kCurveAccel = 2.5f;        // curve speed gained per frame
constexpr float kFallStart = 180.0f;
constexpr float kFallSteepest = 270.0f;    // from here the fall keeps its full speed
constexpr float kSpinEnd = 360.0f;         // a spinning item hangs still past this fall angle
constexpr float kSpinPerFrame = 40.0f;     // degrees about y

constexpr int kDropLife = 100;             // an enemy's drop expires after this many frames
constexpr int kDropCollectDelay = 10;
// Must not be 0, because OnCurve reads a curve angle of 0 as no curve running.
constexpr float kDropCurveAngle = 1.0f;
constexpr float kDropCurveSpeed = 40.0f;

constexpr float kFountainRise = 50.0f;     // coins start this far above the fountain's upper half
constexpr float kCoinCurveAngle = 2.0f;
constexpr float kCoinCurveSpeed = 3.0f;
constexpr float kCoinScale = 1.2f;
constexpr int kCoinSpeedSpread = 21;       // x velocity -10 to 10
constexpr int kCoinSpeedShift = 10;

constexpr float kMagnetReach = 600.0f;     // while the hero's magnet status runs
constexpr float kMagnetPetReach = 200.0f;  // times 1 + 0.1 x the magnet pet's power level
constexpr float kMagnetPetPerLevel = 0.1f;
constexpr float kPullRate = 0.15f;         // of the remaining distance per frame
constexpr float kPullSparkleScale = 0.5f;
constexpr float kGoldPetPerLevel = 0.01f;

constexpr int kPickupSparkleMotion = 1;
constexpr float kPickupSparkleScale = 1.8f;
constexpr float kPickupSparklePush = -0.2f;  // of the collector's velocity
constexpr int kBlendAdd = 3;
constexpr int kTimerBonus = 60;            // seconds the clock adds
constexpr int kBannerBase = 263;           // banner number = item id - 263

// An id outside the bag and bar cases counts as 1, power-ups included; the gold pet's bonus in
// OnDeactiveFx relies on that, as it is also paid for items that are not gold.
int ItemValue(int id) {
    if (id == CXItem::ID_ITEM_COINBAG) return 10;
    if (id >= CXItem::ID_ITEM_GOLDBAR_FIRST && id <= CXItem::ID_ITEM_GOLDBAR_LAST) return 100;
    return 1;
}

// One effect of a pickup, drawn from the common sheet at the collector and
// following it.
struct PickupFx {
    int motion;
    float scale;
    int frameDelay;
    int blend;
    int listType = -1;        // -1: the effect's own list
    float z = 0.0f;           // 0: the collector's depth
    float offsetY = 0.0f;
    bool overHead = false;    // offset y is taken above the collector's head
};

enum class Status { Gold, Timer, Heal, Power, Shield, Magnet };

// Covers ids firstId to lastId, both included. nFx is how many entries of fx are read, so it must
// match the filled ones and stay within 3.
struct Pickup {
    int firstId, lastId;
    int sound;
    Status status;
    int nFx;
    PickupFx fx[3];
};

constexpr PickupFx kAura{5, 2.0f, 1, kBlendAdd};

// Ranges must not overlap, since FindPickup returns the first match. Motions 7, 8, 9 and 12 are
// the ones CXFx::CheckAura ties to the hero's status fields: those effects loop while the status
// is not 0. Motions 5 and 6 have no such rule. Changing a motion here therefore means checking
// kAuraRules too.
constexpr Pickup kPickups[] = {
    {254, 262, 3, Status::Gold, 0, {}},
    {264, 264, 4, Status::Timer, 1, {{5, 2.0f, 3, kBlendAdd}}},
    {265, 265, 4, Status::Heal, 1, {{6, 2.0f, 3, kBlendAdd}}},
    {266, 266, 11, Status::Power, 2, {kAura, {7, 0.6f, 1, kBlendAdd, CXObjManager::ID_LIST_SHADOW}}},
    {267, 267, 11, Status::Shield, 2, {kAura, {8, 1.1f, 3, kBlendAdd, -1, -1150.0f, 20.0f}}},
    {268, 268, 11, Status::Magnet, 3,
     {kAura, {9, 0.35f, 3, 0, -1, -1210.0f, -20.0f, true}, {12, 0.35f, 3, kBlendAdd, -1, -1200.0f, -20.0f, true}}},
};

const Pickup* FindPickup(int id) {
    for (const Pickup& p : kPickups) {
        if (id >= p.firstId && id <= p.lastId) return &p;
    }
    return nullptr;
}

void MakePickupFx(const PickupFx& fxDef, CXObj* collector) {
    CXObj* made = fxDef.listType >= 0 ? CXCreateObj::SetGroup(CXIDObject::ID_FX_GENERAL, fxDef.listType)
                                     : CXCreateObj::Set(CXIDObject::ID_FX_GENERAL);
    auto* fx = dynamic_cast<CXFx*>(made);
    if (!fx) return;
    // CheckAura recognises an aura by this sprite slot, so another sheet would cut the effect's
    // link to the status.
    fx->Create2D(BattleSlot::kFxCommon);
    fx->SetMotion(fxDef.motion);
    fx->m_nFrameDelay = fxDef.frameDelay;
    fx->m_vScale = PVRTVec3(fxDef.scale, fxDef.scale, 1.0f);
    fx->m_XRenderDESC.m_iBlend = fxDef.blend;
    fx->m_vPos = collector->m_vPos;
    if (fxDef.z != 0.0f) fx->m_vPos.z = fxDef.z;
    // Positions are at the feet and up is negative y, so subtracting the height reaches the head:
    // offset -20 on a collector 100 high gives -120.
    const float offsetY = fxDef.overHead ? fxDef.offsetY - collector->m_vSize.y : fxDef.offsetY;
    fx->Follow(collector, PVRTVec3(0.0f, offsetY, 0.0f));
}

void PlayWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

CXGameServer* GameServer() {
    return doors::GameServer();
}

// Null when there is no camera or when it follows something other than a CXPlayer.
CXPlayer* CameraTarget() {
    const CXRenderCamera* camera = doors::Camera();
    return camera ? dynamic_cast<CXPlayer*>(camera->m_pXTarget) : nullptr;
}

// Gives 0 for a null pet or one that is not a CXPlayer, which leaves the magnet pet its base reach
// and the gold pet no bonus.
int PowerLevel(const CXObj* pet) {
    const auto* p = dynamic_cast<const CXPlayer*>(pet);
    return p ? p->m_XFileLevel.iAPLV : 0;
}

// The collector's side of a power-up.
void ApplyStatus(Status status, CXPlayer& collector) {
    switch (status) {
        case Status::Gold:
            break;
        case Status::Timer:
            collector.m_nTimer += kTimerBonus;
            break;
        case Status::Heal:
            // The outer test keeps health that already exceeds the maximum from being cut down by
            // min. With 2.5 of 3 the result is 3, not 3.5.
            if (collector.m_fHP < collector.m_fMaxHP) collector.m_fHP = std::min(collector.m_fHP + 1.0f, collector.m_fMaxHP);
            break;
        case Status::Power:
            // A status of 1 marks it as running, and 0 as over. It is set, not added to, so a
            // second pickup puts a running status back to 1.
            collector.m_nPowerUp = 1;
            break;
        case Status::Shield:
            collector.m_nInvincible = 1;
            break;
        case Status::Magnet:
            collector.m_nMagnet = 1;
            break;
    }
}

}  // namespace

CXItem::CXItem() { m_bCenterY = 1; }
CXItem::~CXItem() = default;

CXItem* CXItem::Make(int id, PVRTVec3 pos) {
    auto* item = dynamic_cast<CXItem*>(CXCreateObj::Set(id));
    if (item) item->m_vPos = pos;
    return item;
}

// The nonzero curve angle launches the item on its next OnCurve. The collect delay keeps a hero
// standing on the spot from taking it before it has been seen to fly.
CXItem* CXItem::MakeDrop(int id, PVRTVec3 pos) {
    CXItem* item = Make(id, pos);
    if (!item) return nullptr;
    item->m_fCurveAngle = kDropCurveAngle;
    item->m_fCurveSpeed = kDropCurveSpeed;
    item->m_iLife = kDropLife;
    item->m_iCollectDelay = kDropCollectDelay;
    return item;
}

// The size is the area coins spawn from, and life is the age in frames at which OnMove deletes the
// fountain.
CXItem* CXItem::MakeFountain(PVRTVec3 pos, PVRTVec3 size, int life) {
    CXItem* item = Make(CXIDObject::ID_ITEM_FOUNTAIN, pos);
    if (!item) return nullptr;
    item->m_vSize = size;
    item->m_iFountainLife = life;
    return item;
}

// Collision follows the move so that it tests the new position. The trace comes last, so the pull
// it writes into the velocity is first applied by the next frame's OnMove.
void CXItem::OnTransform() {
    OnCurve();
    OnMove();
    OnCollide();
    OnTrace();
}

// Rises on a sine, then falls on a second one; negative y is up. A drop starts at angle 1 and
// speed 40: the first frame gives speed 42.5 and y velocity -42.5 * sin(1) = -0.74, the second 45
// and about -15.4. With a step of 19 it rises for ten frames (angles 1 to 172). At 191 the sine is
// negative, so the fall starts in that same frame.
void CXItem::OnCurve() {
    const float step = m_vVelocity.z != 0.0f ? m_vVelocity.z : kCurveStep;
    if (m_fCurveAngle != 0.0f) {
        if (m_bSpin) m_vRot.y += kSpinPerFrame;
        const float s = std::sin(m_fCurveAngle * kDegToRad);
        if (s > 0.0f) {
            m_fCurveSpeed += kCurveAccel;
        } else {
            m_fFallAngle = kFallStart;
        }
        m_vVelocity.y = -m_fCurveSpeed * s;
        m_fCurveAngle += step;
    }
    if (m_fFallAngle != 0.0f) {
        if (m_bSpin) m_vRot.y += kSpinPerFrame;
        // The fall restarts the curve speed from one step.
        const float e = m_fFallAngle == kFallStart ? kCurveAccel : m_fCurveSpeed + kCurveAccel;
        // Ends the rise; otherwise the block above would restart the fall at 180 on later frames.
        m_fCurveAngle = 0.0f;
        m_fCurveSpeed = e;
        // The factor grows from 0 at 180 degrees to 1 at 270. The clamp holds it there, since past
        // 270 it would shrink and past 360 turn the item upwards again.
        m_vVelocity.y = -std::sin(std::min(m_fFallAngle, kFallSteepest) * kDegToRad) * e;
        m_fFallAngle += step;
        // With a step of 19 the angle goes from 180 to 370 in ten frames, then the item stops, x
        // velocity included. An item that does not spin keeps falling and gaining speed.
        if (m_bSpin && m_fFallAngle > kSpinEnd) {
            m_fFallAngle = 0.0f;
            m_fCurveSpeed = 0.0f;
            m_vVelocity = PVRTVec3();
            m_vRot.y = 0.0f;
        }
    }
}

void CXItem::OnMove() {
    m_vPos += m_vVelocity;
    if (m_iID != CXIDObject::ID_ITEM_FOUNTAIN || IsDeleted()) return;
    if (m_nCurTick >= m_iFountainLife) {
        OnSendMessage(ID_MSG_DELETE, nullptr);
        return;
    }
    EmitCoin();
}

// Emits one coin per call, so one per frame of the fountain's life. A size of 100 by 80 gives x
// offsets from -50 to 49 and y offsets from -50 to -89.
void CXItem::EmitCoin() {
    const int w = static_cast<int>(m_vSize.x);
    const int halfH = static_cast<int>(m_vSize.y) / 2;
    // All three numbers are drawn up front, so a zero size uses up as many random numbers as any
    // other.
    const int r1 = pf::rand();
    const int r2 = pf::rand();
    const int r3 = pf::rand();
    const float dx = static_cast<float>(w > 0 ? r1 % w : 0) - m_vSize.x / 2.0f;
    const float dy = -static_cast<float>(halfH > 0 ? r2 % halfH : 0) - kFountainRise;
    CXItem* coin = Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(m_vPos.x + dx, m_vPos.y + dy, m_vPos.z));
    if (!coin) return;
    coin->m_fCurveSpeed = kCoinCurveSpeed;
    coin->m_fCurveAngle = kCoinCurveAngle;
    coin->m_bSpin = 1;
    coin->m_vScale *= kCoinScale;
    coin->m_vVelocity.x = static_cast<float>(r3 % kCoinSpeedSpread - kCoinSpeedShift);
}

void CXItem::OnCollide() {
    if (!m_bCollect || m_nCurTick < m_iCollectDelay) return;
    const CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    // At y 100 and height 40 a centred item's top is 80, and one standing on its position has 60.
    // Collectors are always measured from the feet.
    const float top = m_bCenterY ? m_vPos.y - m_vSize.y / 2.0f : m_vPos.y - m_vSize.y;
    // A copy, so that handling the delete message cannot disturb this loop by changing the list.
    const std::vector<CXObj*> collectors = objects->m_listXObj[CXObjManager::ID_LIST_HERO];
    for (CXObj* obj : collectors) {
        auto* collector = dynamic_cast<CXPlayer*>(obj);
        if (!collector || collector->IsDeleted() || !collector->m_bCollide || !collector->m_bHit) continue;
        const PVRTVec3& c = collector->m_vPos;
        const PVRTVec3& cs = collector->m_vSize;
        if (CXCollide::IsRect2D(m_vPos.x - m_vSize.x / 2.0f, top, m_vSize.x, m_vSize.y, c.x - cs.x / 2.0f, c.y - cs.y,
                                cs.x, cs.y)) {
            // The loop goes on after a hit; OnSendMessage ignores further collectors once the item
            // is deleted.
            OnSendMessage(ID_MSG_DELETE, collector);
        }
    }
}

void CXItem::OnTrace() {
    CXPlayer* hero = CameraTarget();
    if (!hero) return;
    const PVRTVec3 centre(hero->m_vPos.x, hero->m_vPos.y - hero->m_vSize.y / 2.0f, hero->m_vPos.z);
    if (!m_bTrace) {
        // A running magnet status takes precedence over the pet. A level 5 magnet pet reaches 200
        // * 1.5 = 300. With neither, reach stays 0 and no distance is below it.
        float reach = 0.0f;
        if (hero->m_nMagnet != 0) {
            reach = kMagnetReach;
        } else if (hero->m_pXPet && hero->m_pXPet->m_iID == CXIDObject::ID_PET13) {
            reach = kMagnetPetReach * (1.0f + kMagnetPetPerLevel * static_cast<float>(PowerLevel(hero->m_pXPet)));
        }
        // The distance includes depth. OnTrace does not clear the flag again, so a caught item
        // keeps chasing even when the status runs out.
        if ((centre - m_vPos).length() < reach) m_bTrace = 1;
    }
    if (!m_bTrace) return;
    m_vVelocity = PVRTVec3();
    CXTransform::Delta(m_vVelocity, m_vPos, centre, kPullRate);
    if (CXFx* sparkle = CXFx::Make(CXIDObject::ID_FX_SPARKLE, m_vPos)) {
        sparkle->m_vScale = PVRTVec3(kPullSparkleScale, kPullSparkleScale, 0.0f);
        sparkle->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
    }
}

void CXItem::OnAnimation() {
    CXObj::OnAnimation();
    // An item with fewer than two frames passes here on each call, so its life is checked each
    // time. An animated one expires only at the end of a loop, possibly some frames after m_iLife.
    if (m_nFrameCount >= 2 && m_XRenderDESC.m_iFrame < m_nFrameCount) return;
    m_XRenderDESC.m_iFrame = 0;
    // Expiry has no collector, so it leaves no pickup behind.
    if (m_iLife != 0 && m_nCurTick > m_iLife) OnSendMessage(ID_MSG_DELETE, nullptr);
}

void CXItem::OnRender2D() {
    if (!m_bVisible) return;
    CXObj::OnRender2D();
    if (m_iGlowBlend == 0) return;
    // The glow is a second draw over the first. The blend is put back so that the next frame's
    // first draw does not use the glow mode.
    const int blend = m_XRenderDESC.m_iBlend;
    m_XRenderDESC.m_iBlend = m_iGlowBlend;
    CXObj::OnRender2D();
    m_XRenderDESC.m_iBlend = blend;
}

void CXItem::OnSendMessage(int msg, CXObj* sender) {
    // The deleted check makes sure a reward is paid once, even if several delete messages arrive
    // in one frame.
    if (msg != ID_MSG_DELETE || IsDeleted()) return;
    OnDeactiveFx(sender);
    Release();
    CXObj::OnSendMessage(msg, sender);
}

void CXItem::Release() {}

void CXItem::OnDeactiveFx(CXObj* collector) {
    if (!collector) return;
    if (CXFx* sparkle = CXFx::MakeSprite(BattleSlot::kFxCommon, kPickupSparkleMotion, m_vPos,
                                         PVRTVec3(kPickupSparkleScale, kPickupSparkleScale, 1.0f), kBlendAdd)) {
        sparkle->m_nFrameDelay = 3;
        sparkle->m_vVelocity = collector->m_vVelocity * kPickupSparklePush;
    }

    const int value = ItemValue(m_iID);
    auto* player = dynamic_cast<CXPlayer*>(collector);
    CXGameServer* server = GameServer();
    // Comes before the table lookup, so items without a row count too. A coin bag with a level 5
    // pet adds 10 * 5 * 0.01 = 0.5.
    if (player && server && player->m_pXPet && player->m_pXPet->m_iID == CXIDObject::ID_PET09) {
        server->m_fGoldPet += static_cast<float>(value * PowerLevel(player->m_pXPet)) * kGoldPetPerLevel;
        pf::log("XGames->m_pXGameServer->m_fGoldPet (%.2f) \n", server->m_fGoldPet);
    }

    const Pickup* pickup = FindPickup(m_iID);
    if (!pickup) return;
    PlayWave(pickup->sound);
    if (pickup->status == Status::Gold) {
        // Gold is complete here: it has no status, effects or banner, so the HUD keeps the banner
        // it is showing.
        if (server) server->m_pResultValue[1] += static_cast<float>(value);
        return;
    }
    if (player) ApplyStatus(pickup->status, *player);
    for (int i = 0; i < pickup->nFx; ++i) MakePickupFx(pickup->fx[i], collector);
    if (CXRenderUI* hud = doors::BattleUI()) {
        // Ids 264 to 268 give banners 1 to 5. Resetting the tick restarts the banner's time when
        // one is already up.
        hud->m_iItemFont = m_iID - kBannerBase;
        hud->m_nItemFontTick = 0;
    }
}
