#include "tools/bot/CXBotBrain.h"

#include <algorithm>

namespace {

constexpr int kWalkLook = 26;        // frames of walking forecast
constexpr int kForecastFrames = 70;  // a jump must have landed by then
constexpr int kLandedFrames = 3;     // frames after landing that must stay safe
constexpr int kTroubleSoon = 2;      // take off at the latest this many frames before the trouble
constexpr int kPatience = 45;        // frames of waiting before wider plans (backing up, late steering)
constexpr int kSecondTaps[] = {0, 3, 5, 7, 9, 11, 13, 16};  // frame of the second tap after take-off; 0: none
constexpr int kSteerLate[] = {0, 8, 14, 20};  // frames in the air without steering
constexpr int kBackUp[] = {0, 6, 12, 20, 30};  // frames of walking left before the take-off
constexpr int kHurtMotionFirst = 7, kHurtMotionLast = 8;

// The HUD's buttons on the result screens, design coordinates.
constexpr float kContinueX = 648.0f, kContinueY = 525.0f;  // also the game-over OK
constexpr float kCloseX = 916.0f, kCloseY = 188.0f;
constexpr float kPopupOkX = 745.0f, kPopupOkY = 472.0f;
constexpr int kClickTouchId = 7;
constexpr int kMenuPause = 10;  // frames between button presses
constexpr int kContinueOffer = 2, kGameOver = 3;
constexpr int kContinuePriceBase = 4;  // a continue costs this less the continues left

}  // namespace

std::vector<pf::ScriptEvent> CXBotBrain::Decide(const XBotView& view) {
    std::vector<pf::ScriptEvent> out;
    if (m_nClickUp >= 0) {
        pf::ScriptEvent up;
        up.kind = pf::ScriptEvent::Ended;
        up.x = m_fClickX;
        up.y = m_fClickY;
        up.touchId = m_nClickUp;
        out.push_back(up);
        m_nClickUp = -1;
    }
    if (!view.battle) {
        m_plan.clear();
        m_duel = m_givenUp = {};  // the next battle's enemies are new
        Hold(false, false, false, out);
        return out;
    }
    if (view.gameOver != 0) {
        m_plan.clear();
        Hold(false, false, false, out);
        OnStageEnd(view, out);
        return out;
    }
    m_nMenuWait = 0;
    const XBotInput input = Play(view);
    Hold(input.left, input.right, input.tap, out);
    return out;
}

void CXBotBrain::OnStageEnd(const XBotView& view, std::vector<pf::ScriptEvent>& out) {
    if (view.resultFrame <= view.resultDelay || (view.gameOver != kContinueOffer && view.gameOver != kGameOver)) return;
    if (m_nMenuWait > 0) {
        --m_nMenuWait;
        return;
    }
    m_nMenuWait = kMenuPause;
    if (view.gameOver == kGameOver) {
        Click(kContinueX, kContinueY, out);
        return;
    }
    // The price is 4 less the continues left; what is left must not be negative.
    const bool affordable = view.gems + view.continues - kContinuePriceBase >= 0;
    if (view.popUp != 0) Click(kPopupOkX, kPopupOkY, out);
    else if (affordable) Click(kContinueX, kContinueY, out);
    else Click(kCloseX, kCloseY, out);
}

XBotInput CXBotBrain::Play(const XBotView& view) {
    const XBotHeroView& hero = view.hero;
    const bool hurt = hero.motion >= kHurtMotionFirst && hero.motion <= kHurtMotionLast;
    if (!hero.present || !view.playing || view.restart != 0 || view.paused || hurt) {
        m_plan.clear();
        return {};
    }
    WatchWeapon(view);
    if (!m_plan.empty()) {
        const XBotInput next = m_plan.front();
        m_plan.erase(m_plan.begin());
        return next;
    }
    if (!hero.onGround()) return InAir(view);
    WatchGivenUp(view);
    const XBotEnemyView* foe = StrongFoe(view);
    if (foe && KeepsDuelling(view, *foe)) {
        if (const std::optional<XBotInput> move = Duel(view, *foe)) return *move;
    } else {
        m_bBackingOff = m_bTooClose = false;
    }
    return OnGround(view);
}

int CXBotBrain::WalkTrouble(const XBotView& view) const {
    CXBotSim sim(view);
    float lastX = sim.X();
    int stuck = 0;
    for (int f = 1; f <= kWalkLook; ++f) {
        const BotOutcome outcome = sim.Step({false, true, false});
        if (outcome == BotOutcome::Goal) return 0;
        if (outcome == BotOutcome::Hurt) return f;
        stuck = sim.X() <= lastX + 0.5f ? stuck + 1 : 0;
        if (stuck >= 2) return f;
        lastX = sim.X();
    }
    return 0;
}

CXBotBrain::XPlan CXBotBrain::Forecast(const XBotView& view, const std::vector<XBotInput>& inputs) const {
    XPlan plan;
    plan.inputs = inputs;
    CXBotSim sim(view);
    const float startX = sim.X();
    int landedAt = -1;
    int jumpedAt = -1;
    for (int f = 0; f < kForecastFrames; ++f) {
        XBotInput in = f < static_cast<int>(inputs.size()) ? inputs[static_cast<size_t>(f)] : XBotInput{false, true, false};
        const BotOutcome outcome = sim.Step(in);
        if (outcome == BotOutcome::Hurt) return plan;
        if (outcome == BotOutcome::Goal) {
            plan.good = true;
            plan.progress = 1e6f;
            plan.inputs.resize(std::min(plan.inputs.size(), static_cast<size_t>(f + 1)));
            return plan;
        }
        if (jumpedAt < 0 && !sim.OnGround()) jumpedAt = f;
        if (jumpedAt >= 0 && landedAt < 0 && sim.OnGround()) landedAt = f;
        if (landedAt >= 0 && f >= landedAt + kLandedFrames && f + 1 >= static_cast<int>(inputs.size())) break;
    }
    if (landedAt < 0) return plan;
    plan.progress = sim.X() - startX;
    plan.good = plan.progress > view.tile * 0.5f;
    // Only the inputs up to the landing are kept: from there the bot plans again.
    plan.inputs.resize(std::min(plan.inputs.size(), static_cast<size_t>(landedAt + 1)));
    return plan;
}

CXBotBrain::XPlan CXBotBrain::BestJump(const XBotView& view, int back, int walk, bool wide) const {
    XPlan best;
    for (const int steer : kSteerLate) {
        if (!wide && steer != 0) continue;
        for (const int second : kSecondTaps) {
            std::vector<XBotInput> inputs;
            for (int i = 0; i < back; ++i) inputs.push_back({true, false, false});
            for (int i = 0; i < walk; ++i) inputs.push_back({false, true, false});
            const int takeOff = static_cast<int>(inputs.size());
            const int length = takeOff + std::max(second, steer) + 2;
            for (int f = takeOff; f < length; ++f) {
                const int air = f - takeOff;
                const bool tap = air == 0 || (second != 0 && air == second);
                inputs.push_back({false, air >= steer, tap});
            }
            XPlan plan = Forecast(view, inputs);
            if (!plan.good) continue;
            // Fewer taps first, then the further landing.
            if (!best.good || (second == 0 && plan.progress > best.progress * 0.8f) || plan.progress > best.progress)
                best = plan;
        }
        if (best.good && steer == 0) break;
    }
    return best;
}

XBotInput CXBotBrain::OnGround(const XBotView& view) {
    const int trouble = WalkTrouble(view);
    if (trouble == 0) {
        m_nWait = 0;
        return {false, true, false};
    }
    const XPlan now = BestJump(view, 0, 0, false);
    const XPlan later = BestJump(view, 0, 1, false);
    if (now.good && (!later.good || trouble <= kTroubleSoon)) {
        m_nWait = 0;
        m_plan = now.inputs;
        return Play(view);
    }
    if (later.good) return {false, true, false};
    // No jump works from here: wait for the way to clear, then look wider.
    ++m_nWait;
    if (m_nWait > kPatience) {
        for (const int back : kBackUp) {
            const XPlan wide = BestJump(view, back, 0, true);
            if (!wide.good) continue;
            m_nWait = 0;
            m_plan = wide.inputs;
            return Play(view);
        }
    }
    // Standing still must be safe too; else step back.
    CXBotSim stand(view);
    for (int f = 0; f < 6; ++f)
        if (stand.Step({}) == BotOutcome::Hurt) return {true, false, false};
    return trouble > kTroubleSoon + 1 ? XBotInput{false, true, false} : XBotInput{};
}

XBotInput CXBotBrain::InAir(const XBotView& view) {
    // Off a ledge or thrown up: keep steering right, or add the second jump
    // when that lands safely and the plain fall does not.
    const XBotInput options[] = {{false, true, false}, {false, true, true}, {false, false, false}, {false, false, true}};
    for (const XBotInput& option : options) {
        if (Forecast(view, {option}).good) return option;
    }
    return {false, true, false};
}

void CXBotBrain::Hold(bool left, bool right, bool tap, std::vector<pf::ScriptEvent>& out) {
    auto key = [&out](pf::HostKey k, bool down) {
        pf::ScriptEvent e;
        e.kind = down ? pf::ScriptEvent::KeyDown : pf::ScriptEvent::KeyUp;
        e.key = k;
        out.push_back(e);
    };
    // Let go first: the game takes a newly pressed side over the other.
    if (m_bLeft && !left) key(pf::HostKey::Left, false);
    if (m_bRight && !right) key(pf::HostKey::Right, false);
    // A tap is a fresh touch: a held jump key is let go and pressed again.
    if (m_bJump) key(pf::HostKey::Space, false);
    if (!m_bLeft && left) key(pf::HostKey::Left, true);
    if (!m_bRight && right) key(pf::HostKey::Right, true);
    if (tap) key(pf::HostKey::Space, true);
    m_bLeft = left;
    m_bRight = right;
    m_bJump = tap;
}

void CXBotBrain::Click(float x, float y, std::vector<pf::ScriptEvent>& out) {
    pf::ScriptEvent down;
    down.kind = pf::ScriptEvent::Began;
    down.x = x;
    down.y = y;
    down.touchId = kClickTouchId;
    out.push_back(down);
    m_nClickUp = kClickTouchId;
    m_fClickX = x;
    m_fClickY = y;
}
