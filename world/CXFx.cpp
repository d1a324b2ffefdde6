#include "world/CXFx.h"

#include <algorithm>
#include <utility>

#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/CXTextAlignment.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXSpriteSlots.h"

namespace {

constexpr int kGrowFx = 240;             // grows to full scale
constexpr float kGrowPerFrame = 0.02f;   // scale per frame
constexpr float kShadowShrink = 0.2f;    // of the saved scale per frame while rising
constexpr float kSparkleZ = -1000.0f;
constexpr float kSparkleScale = 0.5f;    // plus 0.05 per random step 0-9
constexpr float kSparkleScaleStep = 0.05f;
constexpr int kSparkleMotions = 3;
constexpr int kBlendAdd = 3;             // additive, alpha m_fAlpha
constexpr int kFadeEnd = 3;              // a fade at this blend mode or below is over
constexpr float kTextRiseDecel = 5.0f;   // a floating text slows by this per frame
constexpr int kTextStandTicks = 10;      // frames a text stands before it fades
constexpr int kTextFadeStart = 18;       // the most opaque fade step
constexpr int kMaxFollowChain = 8;       // effects following effects, checked this deep

// How a shadow reacts to its character's motion.
enum class ShadowRule { Ground, Rise, Hidden };
// Motions 0 to 12; every higher motion hides the shadow.
constexpr ShadowRule kShadowRules[] = {
    ShadowRule::Ground, ShadowRule::Ground, ShadowRule::Rise,   ShadowRule::Hidden, ShadowRule::Hidden,
    ShadowRule::Hidden, ShadowRule::Ground, ShadowRule::Hidden, ShadowRule::Hidden, ShadowRule::Hidden,
    ShadowRule::Ground, ShadowRule::Ground, ShadowRule::Ground,
};

// The power-up auras of the common effect sheet: the collector's status
// that keeps each alive and the value above which it blinks (-1: never).
struct AuraRule {
    int motion;
    int CXPlayer::*status;
    int blinkAbove;
};
constexpr AuraRule kAuraRules[] = {
    {7, &CXPlayer::m_nPowerUp, 360},
    {8, &CXPlayer::m_nInvincible, 150},
    {9, &CXPlayer::m_nMagnet, -1},
    {12, &CXPlayer::m_nMagnet, -1},
};

bool IsCharacterList(int listType) {
    return listType == CXObjManager::ID_LIST_ENEMY || listType == CXObjManager::ID_LIST_HERO;
}

// r mod n for a fresh random number r; 0 when n is not positive (a zero
// collision size), still drawing r so the sequence stays the same.
int RandomBelow(int n) {
    const int r = pf::rand();
    return n > 0 ? r % n : 0;
}

// True when `target` is removed this frame, or is an effect whose own
// followed object is, so it will remove itself in this same check.
bool IsTargetGone(const CXObj* target) {
    for (int depth = 0; target && depth < kMaxFollowChain; ++depth) {
        if (target->IsDeleted()) return true;
        const auto* fx = dynamic_cast<const CXFx*>(target);
        if (!fx) return false;
        target = fx->m_pXTarget;
    }
    return false;
}

}  // namespace

CXFx::CXFx() { m_bCenterY = 1; }
CXFx::~CXFx() = default;

CXFx* CXFx::Make(int id, PVRTVec3 pos) {
    auto* fx = dynamic_cast<CXFx*>(CXCreateObj::Set(id));
    if (fx) fx->m_vPos = pos;
    return fx;
}

CXFx* CXFx::MakeSprite(int slot, int motion, PVRTVec3 pos, PVRTVec3 scale, int blend) {
    CXFx* fx = Make(CXIDObject::ID_FX_GENERAL, pos);
    if (!fx) return nullptr;
    fx->Create2D(slot);
    fx->SetMotion(motion);
    fx->m_vScale = scale;
    fx->m_XRenderDESC.m_iBlend = blend;
    return fx;
}

void CXFx::Follow(CXObj* target, PVRTVec3 offset) {
    m_pXTarget = target;
    m_vOffset = offset;
}

void CXFx::OnTransform() { OnMove(); }

void CXFx::OnMove() {
    CheckTarget();
    m_vRot.z += m_fSpin;
    if (m_iStartDelay != 0 && m_nCurTick < m_iStartDelay) return;
    m_vPos += m_vVelocity;

    if (m_pXTarget && IsCharacterList(m_pXTarget->m_iListType)) {
        const XRenderDESC& target = m_pXTarget->m_XRenderDESC;
        if (m_fFollowX != 0.0f && m_bFollowFlip) m_XRenderDESC.m_iFlip = target.m_iFlip;
        const float sign = m_XRenderDESC.m_iFlip ? -1.0f : 1.0f;
        if (m_fFollowZ != 0.0f) m_vPos.z = m_pXTarget->m_vPos.z + m_vOffset.z;
        if (m_fFollowX != 0.0f) m_vPos.x = m_pXTarget->m_vPos.x + sign * m_vOffset.x;
        if (m_fFollowY != 0.0f) m_vPos.y = m_pXTarget->m_vPos.y + m_vOffset.y;
    }
    OnCreateFx();
}

void CXFx::CheckTarget() {
    if (m_iID == kGrowFx) {
        m_vScale.x = std::clamp(m_vScale.x + kGrowPerFrame, 0.0f, 1.0f);
        m_vScale.y = std::clamp(m_vScale.y + kGrowPerFrame, 0.0f, 1.0f);
    }
    if (m_iID == CXIDObject::ID_FX_SHADOW) CheckShadow();
    CheckAura();
}

void CXFx::CheckShadow() {
    const auto* owner = dynamic_cast<const CXPlayer*>(m_pXTarget);
    if (!owner) return;
    // The creator leaves the normal scale to the shadow: the first check
    // keeps the scale it was made with, so a landing restores it.
    if (m_vSaveScale.x == 0.0f && m_vSaveScale.y == 0.0f && m_vSaveScale.z == 0.0f) m_vSaveScale = m_vScale;

    const int motion = owner->m_XRenderDESC.m_iSprite;
    const int count = static_cast<int>(std::size(kShadowRules));
    const ShadowRule rule = (motion >= 0 && motion < count) ? kShadowRules[motion] : ShadowRule::Hidden;
    switch (rule) {
        case ShadowRule::Ground:
            // In the air the shadow stays where the ground was.
            if (owner->m_fJumpUp == 0.0f && owner->m_fJumpDown == 0.0f) {
                m_fFollowY = 1.0f;
                m_vScale = m_vSaveScale;
                m_bVisible = 1;
            }
            break;
        case ShadowRule::Rise:
            m_fFollowY = 0.0f;
            m_vScale.x -= kShadowShrink * m_vSaveScale.x;
            m_vScale.y -= kShadowShrink * m_vSaveScale.x;
            if (m_vScale.x < 0.0f) {
                m_vScale.x = 0.0f;
                m_vScale.y = 0.0f;
                m_bVisible = 0;
            }
            break;
        case ShadowRule::Hidden:
            m_fFollowY = 0.0f;
            m_bVisible = 0;
            break;
    }
}

void CXFx::CheckAura() {
    if (!m_pVXSprite || m_pVXSprite->m_iID != BattleSlot::kFxCommon) return;
    if (!m_pXTarget || m_pXTarget->m_iListType != CXObjManager::ID_LIST_HERO) return;
    auto* owner = dynamic_cast<CXPlayer*>(m_pXTarget);
    if (!owner) return;
    for (const AuraRule& rule : kAuraRules) {
        if (rule.motion != m_XRenderDESC.m_iSprite) continue;
        const int status = owner->*rule.status;
        if (rule.blinkAbove >= 0 && status > rule.blinkAbove) m_bVisible = m_nCurTick % 2;
        // The aura loops while the status runs and may end once it is over.
        m_bEndRemove = status == 0 ? 1 : 0;
        return;
    }
}

void CXFx::OnCreateFx() {
    if (m_nCurTick >= m_iSparkleTick) return;
    const int w = static_cast<int>(m_vSize.x);
    const int h = static_cast<int>(m_vSize.y);
    const int motion = pf::rand() % kSparkleMotions;
    const float dx = static_cast<float>(RandomBelow(w)) - static_cast<float>(w) / 2.0f;
    const float dy = static_cast<float>(RandomBelow(h) - h);
    const float s = kSparkleScale + kSparkleScaleStep * static_cast<float>(pf::rand() % 10);
    MakeSprite(BattleSlot::kFxSparkle, motion, PVRTVec3(m_vPos.x + dx, m_vPos.y + dy, kSparkleZ), PVRTVec3(s, s, s),
               kBlendAdd);
}

void CXFx::OnAnimation() {
    m_bDrawn = 1;
    CXObj::OnAnimation();
    // A motion that cannot advance (one frame, no sprite, not animated)
    // ends on every drawn frame, so its life still runs out.
    const bool ended = !m_pVXSprite || m_nFrameCount < 2 || !m_bAnimate || m_XRenderDESC.m_iFrame >= m_nFrameCount;
    if (!ended) return;
    m_XRenderDESC.m_iFrame = m_bHoldLast ? std::max(m_nFrameCount - 1, 0) : 0;
    OnDeactive();
}

void CXFx::OnDeactive() {
    if (!m_bEndRemove) return;
    if (m_iLifeTick == 0) {
        RemoveSelf();
    } else {
        if (m_nCurTick <= m_iLifeTick) return;
        if (!m_bFadeOut) {
            RemoveSelf();
        } else {
            // One fade step a frame past the life: modes 4 to 18 are the steps.
            m_XRenderDESC.m_iBlend = m_iFadeStep + (m_iLifeTick - m_nCurTick);
            if (m_XRenderDESC.m_iBlend <= kFadeEnd) RemoveSelf();
        }
    }
    ShowHidden();
}

void CXFx::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    CXObj::OnSendMessage(msg, sender);
}

void CXFx::OnCheckRelease() {
    if (m_pXTarget && IsTargetGone(m_pXTarget)) {
        RemoveSelf();
        m_pXTarget = nullptr;
    }
    // A hidden hero that is removed must not be touched when the effect ends.
    if (m_pXHide && m_pXHide->IsDeleted()) m_pXHide = nullptr;
    // Outside the drawing window the animation never ends; an unattached
    // effect past its life ends here instead of living on unseen.
    if (!m_bDrawn && !m_pXTarget && m_bEndRemove && m_nCurTick > m_iLifeTick && !IsDeleted()) {
        RemoveSelf();
        ShowHidden();
    }
    m_bDrawn = 0;
}

void CXFx::OnRender2D() {
    if (m_bVisible) CXObj::OnRender2D();
    OnRenderFont();
}

void CXFx::OnRenderFont() {
    if (m_strText.empty()) return;
    if (m_vVelocity.y != 0.0f) {
        m_vVelocity.y += kTextRiseDecel;
        if (m_vVelocity.y >= 0.0f) {
            m_vVelocity.y = 0.0f;
            m_iLifeTick = m_nCurTick + kTextStandTicks;
            m_iFadeStep = kTextFadeStart;
            m_bFadeOut = 1;
        }
    }
    CXSystemInitial* shared = doors::SystemInitial();
    if (!shared) return;
    shared->DrawString(m_iFont, m_strText, PVRTVec2(m_vPos.x + m_vTextOffset.x, m_vPos.y + m_vTextOffset.y),
                       m_fTextSize, PVRTVec3(255.0f, 255.0f, 255.0f), TextHAlignment::CENTER, TextVAlignment::CENTER,
                       &m_XRenderDESC);
}

void CXFx::SetFont(int font, std::string text, PVRTVec3 v) {
    m_iFont = font;
    m_strText = std::move(text);
    m_vTextOffset = PVRTVec2(v.x, v.y);
    m_fTextSize = v.z;
}

void CXFx::SetDeleteAlpha(int step) {
    m_bFadeOut = 1;
    m_iFadeStep = step;
}

void CXFx::RemoveSelf() { OnSendMessage(ID_MSG_DELETE, this); }

void CXFx::ShowHidden() {
    if (!m_pXHide) return;
    if (auto* hero = dynamic_cast<CXPlayer*>(m_pXHide)) hero->m_bVisible = 1;
    m_pXHide = nullptr;
}
