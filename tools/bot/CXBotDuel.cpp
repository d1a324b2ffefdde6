#include "tools/bot/CXBotBrain.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

// Fighting an enemy too strong to jump past: it is faced and shot from as
// far as the weapon reaches, backed away from while it swings, and
// approached again once the swing is over. A duel that hurts the enemy
// no more is given up.

namespace {

constexpr float kStrongHp = 30.0f;         // hit points of an enemy that is fought, not passed
constexpr float kDuelCells = 14.0f;        // how far ahead or behind it is taken on
constexpr float kDuelRowsAbove = 4.0f;     // it must stand about level with the hero
constexpr float kReachMargin = 24.0f;      // stay this far inside the weapon's reach, world units
constexpr float kSwingMargin = 40.0f;      // and this far outside the enemy's swing
constexpr float kBodyMargin = 30.0f;       // never closer than this to its body
constexpr int kEscapeFrames = 24;          // frames of walking away a wind-up leaves
constexpr float kBackOffExtra = 60.0f;     // backing off goes this much past the nearest safe distance
constexpr int kReachMemory = 40;           // frames a weapon reach seen stays believed
constexpr float kDefaultReach = 120.0f;    // before any shot was seen
constexpr int kFirstAttackMotion = 10, kLastAttackMotion = 12;
constexpr int kHurtMotionFirst = 7, kHurtMotionLast = 8;
constexpr float kFollowCells = 3.0f;       // an enemy seen again this near where it was is the same one
constexpr int kGiveUpFrames = CXBotBrain::kDuelGiveUpSeconds * CXBotBrain::kFramesPerSecond;
constexpr int kRetryFrames = CXBotBrain::kDuelRetrySeconds * CXBotBrain::kFramesPerSecond;

float CentreX(const XBotEnemyView& e) {
    return e.rect.left + e.rect.width / 2;
}

}  // namespace

const XBotEnemyView* CXBotBrain::Find(const XBotView& view, const XFoeMark& mark) const {
    if (!mark.set) return nullptr;
    const XBotEnemyView* best = nullptr;
    float bestDistance = kFollowCells * view.tile;
    for (const XBotEnemyView& e : view.enemies) {
        const float d = std::fabs(CentreX(e) - mark.x);
        if (e.id != mark.id || d > bestDistance) continue;
        best = &e;
        bestDistance = d;
    }
    return best;
}

void CXBotBrain::WatchGivenUp(const XBotView& view) {
    if (!m_givenUp.set) return;
    if (view.frame - m_givenUp.frame >= kRetryFrames) {
        m_givenUp = {};
        return;
    }
    const XBotEnemyView* foe = Find(view, m_givenUp);
    if (!foe) return;
    if (foe->hp < m_givenUp.hp) {
        m_givenUp = {};  // the weapon reaches it after all
        return;
    }
    m_givenUp.x = CentreX(*foe);
    m_givenUp.hp = foe->hp;
}

bool CXBotBrain::KeepsDuelling(const XBotView& view, const XBotEnemyView& foe) {
    if (Find(view, m_duel) != &foe) m_duel = {true, foe.id, CentreX(foe), foe.hp, view.frame};
    if (foe.hp < m_duel.hp) m_duel.frame = view.frame;
    m_duel.x = CentreX(foe);
    m_duel.hp = foe.hp;
    if (view.frame - m_duel.frame < kGiveUpFrames) return true;
    pf::log("bot: enemy %d not hurt for %d s at frame %d; the bot goes on past it", foe.id, kDuelGiveUpSeconds,
            view.frame);
    m_givenUp = m_duel;
    m_givenUp.frame = view.frame;
    m_duel = {};
    return false;
}

const XBotEnemyView* CXBotBrain::StrongFoe(const XBotView& view) const {
    const XBotEnemyView* passed = Find(view, m_givenUp);
    const XBotEnemyView* best = nullptr;
    float bestDistance = 0;
    for (const XBotEnemyView& e : view.enemies) {
        if (e.hp < kStrongHp || &e == passed) continue;
        const float d = std::fabs(CentreX(e) - view.hero.x);
        if (d > kDuelCells * view.tile + e.rect.width / 2) continue;
        if (e.rect.bottom() < view.hero.y - kDuelRowsAbove * view.tile || e.rect.top > view.hero.y) continue;
        if (!best || d < bestDistance) {
            best = &e;
            bestDistance = d;
        }
    }
    return best;
}

void CXBotBrain::WatchWeapon(const XBotView& view) {
    // The farthest a shot of the hero's reaches in front of it this frame.
    float extent = 0;
    for (const XBotRect& shot : view.heroShots) {
        const float front = view.hero.facingLeft ? view.hero.x - shot.left : shot.right() - view.hero.x;
        extent = std::max(extent, front);
    }
    if (extent <= 0) return;
    // A power-up lengthens the weapon for a while; an old long reach is forgotten.
    if (extent >= m_fWeaponReach || view.frame - m_nReachFrame > kReachMemory) {
        m_fWeaponReach = extent;
        m_nReachFrame = view.frame;
    }
}

std::optional<XBotInput> CXBotBrain::Duel(const XBotView& view, const XBotEnemyView& foe) {
    const XBotHeroView& hero = view.hero;
    const float foeX = CentreX(foe);
    const bool foeRight = foeX > hero.x;
    const float d = std::fabs(foeX - hero.x);
    const XBotInput toward{!foeRight, foeRight, false}, away{foeRight, !foeRight, false};

    const float reach = m_fWeaponReach > 0 ? m_fWeaponReach : kDefaultReach;
    const float hitDistance = reach + foe.rect.width / 2 - kReachMargin;
    const float swing = std::max(foe.reach, foe.rect.width / 2) + hero.width / 2 + kSwingMargin;
    const float body = foe.rect.width / 2 + hero.width / 2 + kBodyMargin;
    // Inside its trigger distance it may start a swing at any time: stand
    // only where the wind-up leaves time to walk out of it.
    const float closest = std::max(body, swing - kEscapeFrames * hero.speed);
    const bool swinging = foe.motion >= kFirstAttackMotion && foe.motion <= kLastAttackMotion;
    const bool stunned = foe.motion >= kHurtMotionFirst && foe.motion <= kHurtMotionLast;
    const bool facesHero = foe.facingLeft == foeRight;

    auto safe = [&view](const XBotInput& input) {
        CXBotSim sim(view);
        for (int f = 0; f < 4; ++f)
            if (sim.Step(input) == BotOutcome::Hurt) return false;
        return true;
    };

    if (swinging && facesHero && !stunned && d < swing) m_bBackingOff = true;
    if (m_bBackingOff && (!swinging || d >= swing)) m_bBackingOff = false;
    if (m_bBackingOff) return safe(away) ? away : XBotInput{};

    const bool mayTrigger = d <= foe.trigger + kReachMargin;
    const float nearest = mayTrigger || swinging ? closest : body;
    if (d < nearest) {
        m_bTooClose = true;
    } else if (d >= nearest + kBackOffExtra) {
        m_bTooClose = false;
    }
    if (m_bTooClose && safe(away)) return away;
    // Out of reach: close in (never into a swing).
    if (d > hitDistance && !(swinging && facesHero && d - hero.speed < swing)) {
        return safe(toward) ? toward : XBotInput{};
    }
    // In reach: face it and let the weapon work.
    if (hero.facingLeft == foeRight) return toward;
    return XBotInput{};
}
