/*
 * Plays the hero's walking, jumping and landing forward on one fixed view, a frame for each Step.
 * The constructor takes up the hero's state, Step applies the buttons, gets the vertical speed
 * from Jump, moves sideways and then up or down, and ends in Touches for the outcome. A jump is
 * kept as two angles: m_fJumpUp grows from 1 towards 180 in the rise and m_fJumpDown grows from
 * 180 in the fall. y grows downwards, so a negative m_fVy is a rise. The view is held by reference
 * and must outlive the simulator.
 */
#include "tools/bot/CXBotSim.h"

#include <algorithm>
#include <cmath>

namespace {

// The hero's jump model (degrees, units a frame).
constexpr float kStepNormal = 19.0f;
constexpr float kStepSecondJump = 15.0f;
constexpr float kRiseStepShare = 1.2f;
constexpr float kRiseFirst = 1.0f;
constexpr float kRiseStart = 25.0f;
constexpr float kRiseStartSecond = 15.0f;
constexpr float kRiseTop = 90.0f;
constexpr float kSecondFromRise = 120.0f;
constexpr float kSecondFromFall = 240.0f;
constexpr float kFallStart = 180.0f;
constexpr float kFallFull = 270.0f;
constexpr float kFallAccelEarly = 3.5f;
constexpr float kFallAccelLate = 4.0f;
constexpr float kJumpSpeedMax = 50.0f;
constexpr float kAirSpeed = 17.0f;  // times the steering
constexpr float kSecondTapRise = 10.0f;
constexpr float kSecondTapFall = 350.0f;
// Springs.
constexpr float kSpringStepFix = 10.0f, kSpringSpeed = 30.0f, kSpringRise = 5.0f;
constexpr float kSpringAccel = 8.0f, kSpringDecel = 0.5f;
// Slopes are 30 degrees.
constexpr float kTan30 = 0.57735f;
// Extra room around what hurts: the forecast is not exact.
constexpr float kEnemyMargin = 12.0f;
constexpr float kPitDepthCells = 8.0f;  // falling this far below the start counts as lost

float Sin(float degrees) {
    return std::sin(degrees * 3.14159265f / 180.0f);
}

bool Overlap(float l1, float t1, float r1, float b1, const XBotRect& r) {
    return l1 <= r.right() && r1 >= r.left && t1 <= r.bottom() && b1 >= r.top;
}

bool IsSlope(BotCell cell) {
    return cell == BotCell::SlopeUp || cell == BotCell::SlopeDown;
}

bool StandsOn(BotBox kind) {
    return kind == BotBox::Solid || kind == BotBox::OneWay || kind == BotBox::Moving || kind == BotBox::Breakable ||
           kind == BotBox::HurtsOnTop;
}

bool BlocksSide(BotBox kind) {
    return kind == BotBox::Solid || kind == BotBox::Breakable || kind == BotBox::HurtsOnTop;
}

}  // namespace

CXBotSim::CXBotSim(const XBotView& view)
    : m_view(view),
      m_fX(view.hero.x),
      m_fY(view.hero.y),
      m_fW(view.hero.width),
      m_fH(view.hero.height),
      m_fSpeed(view.hero.speed),
      m_fJumpUp(view.hero.jumpUp),
      m_fJumpDown(view.hero.jumpDown),
      m_fDirX(view.hero.jumpDirX),
      m_fStepFix(view.hero.jumpStepFix),
      m_bDoubleJump(view.hero.doubleJump),
      m_bDoubleJumped(view.hero.doubleJumped) {
    m_bSecond = view.hero.motion == 4;
    // The jump speed is not shown; a rise or fall in progress is taken up from its velocity.
    m_fJumpSpeed = std::fabs(view.hero.vy);
    // The angle shown has already been advanced past the one that gave vy, so one step is taken
    // back before dividing by the sine. At jumpUp 112.8 the angle used was 90, the sine is 1 and
    // the speed equals |vy|. A sine near zero would blow the quotient up, so |vy| itself is kept
    // then.
    if (view.hero.jumpUp != 0) {
        const float s = Sin(view.hero.jumpUp - kRiseStepShare * kStepNormal);
        if (s > 0.05f) m_fJumpSpeed = std::fabs(view.hero.vy) / s;
    } else if (view.hero.jumpDown != 0) {
        const float s = Sin(std::min(view.hero.jumpDown - kStepNormal, kFallFull) - kFallStart);
        if (s > 0.05f) m_fJumpSpeed = std::fabs(view.hero.vy) / s;
    }
    // The hero's view tells that it rides but not on which box, so the platform is found by
    // position: its top within 3 units of the feet and the hero's middle within half a width of
    // its span.
    if (view.hero.riding)
        for (const XBotBoxView& box : view.boxes)
            if (box.kind == BotBox::Moving && std::fabs(box.rect.top - m_fY) < 3 && m_fX >= box.rect.left - m_fW / 2 &&
                m_fX <= box.rect.right() + m_fW / 2) {
                m_fRideVx = box.rect.vx;
                m_fRideVy = box.rect.vy;
            }
}

bool CXBotSim::Solid(BotCell cell) const {
    return cell == BotCell::Solid || cell == BotCell::Burning || cell == BotCell::Spiked;
}

bool CXBotSim::Hurts(BotCell cell) const {
    return cell == BotCell::Burning || cell == BotCell::Pit;
}

XBotRect CXBotSim::BoxAt(const XBotBoxView& box) const {
    XBotRect r = box.rect;
    // Only moving platforms are taken to keep moving; a box that moved last frame by a hit does not.
    if (box.kind == BotBox::Moving) {
        r.left += r.vx * static_cast<float>(m_nFrame);
        r.top += r.vy * static_cast<float>(m_nFrame);
    }
    return r;
}

float CXBotSim::SlopeSurface(int col, int row, BotCell cell, float x) const {
    // A slope is two cells wide and rises one: the lower half in the cell
    // nearer the foot, the upper half in the other. The half is told by
    // which neighbour is a slope too.
    const float t = m_view.tile;
    const float left = static_cast<float>(col) * t, top = static_cast<float>(row) * t, bottom = top + t;
    const bool up = cell == BotCell::SlopeUp;
    const int lowerSide = up ? -1 : 1;  // where the lower half lies from the upper one
    const bool upper = m_view.At(col + lowerSide, row) == cell;
    const float d = up ? x - left : left + t - x;
    const float rise = std::clamp(d, 0.0f, t) * kTan30;
    // The clamps make the halves meet at mid-cell. With a tile of 40 and a cell from 200 to 240,
    // the lower half is at 228.5 after 20 units. After 40 units the rise of 23.1 would give 216.9,
    // but it is held at 220, where the upper half of the slope begins.
    return upper ? std::clamp(top + t / 2 - rise, top, top + t / 2) : std::clamp(bottom - rise, top + t / 2, bottom);
}

// Returns the highest surface, the smallest y, that the feet can meet between fromY and toY, or -1
// if there is none. Falling passes the frame's old and new height; walking passes half a tile
// either way, which lets the hero follow a slope.
float CXBotSim::GroundTop(float left, float right, float fromY, float toY, bool falling) const {
    const float t = m_view.tile;
    float best = -1.0f;
    auto take = [&](float top) {
        if (best < 0 || top < best) best = top;
    };
    const int c0 = m_view.ColOf(left), c1 = m_view.ColOf(right);
    // Solid ground may catch feet up to a cell deep in a fall, so the row above has to be searched
    // too.
    const int r0 = m_view.RowOf(fromY - 1.0f) - (falling ? 1 : 0), r1 = m_view.RowOf(toY + 1.0f);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const BotCell cell = m_view.At(c, r);
            const float top = static_cast<float>(r) * t;
            if (IsSlope(cell)) {
                // The uphill edge of the feet is probed, as the surface is highest there.
                const float probe = cell == BotCell::SlopeUp ? right : left;
                const float s = SlopeSurface(c, r, cell, std::clamp(probe, static_cast<float>(c) * t,
                                                                    static_cast<float>(c + 1) * t));
                if (s >= fromY - t / 2 && s <= toY + 1.0f) take(s);
                continue;
            }
            if (!(Solid(cell) || cell == BotCell::Platform)) continue;
            // A floor counts when the feet reach its top during the move; solid
            // ground also catches feet up to a cell deep, as the game's does.
            const float reach = cell == BotCell::Platform ? 1.0f : (falling ? t : 1.0f);
            if (top >= fromY - reach && top <= toY + 1.0f) take(top);
        }
    }
    for (const XBotBoxView& box : m_view.boxes) {
        if (!StandsOn(box.kind)) continue;
        const XBotRect r = BoxAt(box);
        if (left > r.right() || right < r.left) continue;
        // The box may have moved during the frame as well, so its vertical speed widens the range
        // at both ends.
        if (r.top >= fromY - 2.0f - std::fabs(r.vy) && r.top <= toY + 1.0f + std::fabs(r.vy)) take(r.top);
    }
    return best;
}

bool CXBotSim::HitsWall(float x) const {
    const float t = m_view.tile;
    // The body is cut by one unit at head and feet, so the floor it stands on does not count as a
    // wall.
    const float left = x - m_fW / 2, right = x + m_fW / 2, top = m_fY - m_fH + 1.0f, bottom = m_fY - 1.0f;
    for (int r = m_view.RowOf(top); r <= m_view.RowOf(bottom); ++r)
        for (int c = m_view.ColOf(left); c <= m_view.ColOf(right); ++c) {
            if (!Solid(m_view.At(c, r))) continue;
            const float cellTop = static_cast<float>(r) * t;
            if (cellTop < bottom && cellTop + t > top) return true;
        }
    for (const XBotBoxView& box : m_view.boxes) {
        if (!BlocksSide(box.kind)) continue;
        const XBotRect b = BoxAt(box);
        if (left < b.right() && right > b.left && top < b.bottom() && bottom > b.top) return true;
    }
    return false;
}

bool CXBotSim::HitsCeiling(float& bottom) const {
    const float t = m_view.tile;
    // The narrower span keeps a wall the hero brushes in the rise from counting as a ceiling.
    const float left = m_fX - m_fW / 2 + 1.0f, right = m_fX + m_fW / 2 - 1.0f, top = m_fY - m_fH;
    const int r = m_view.RowOf(top);
    for (int c = m_view.ColOf(left); c <= m_view.ColOf(right); ++c)
        if (Solid(m_view.At(c, r))) {
            bottom = static_cast<float>(r + 1) * t;
            return true;
        }
    return false;
}

// Anything that hurts wins over the goal, so a goal cell is only noted and returned after all the
// checks. The rows include the one starting exactly at the feet, which is how standing on a
// burning cell is noticed.
BotOutcome CXBotSim::Touches() const {
    const float t = m_view.tile;
    const float left = m_fX - m_fW / 2, right = m_fX + m_fW / 2, top = m_fY - m_fH, bottom = m_fY;
    bool goal = false;
    for (int r = m_view.RowOf(top); r <= m_view.RowOf(bottom); ++r)
        for (int c = m_view.ColOf(left); c <= m_view.ColOf(right); ++c) {
            const BotCell cell = m_view.At(c, r);
            if (Hurts(cell)) return BotOutcome::Hurt;
            if (cell == BotCell::Goal) goal = true;
        }
    if (m_fY > m_view.hero.y + kPitDepthCells * t) return BotOutcome::Hurt;
    const float m = kEnemyMargin, n = static_cast<float>(m_nFrame);
    for (const XBotEnemyView& e : m_view.enemies) {
        XBotRect r = e.rect;
        r.left += r.vx * n;
        r.top += r.vy * n;
        if (!Overlap(left - m, top - m, right + m, bottom + m, r)) continue;
        // Falling onto its head is a stomp, not a hurt.
        if (m_fVy > 0 && bottom <= r.top + m_fVy + m) continue;
        return BotOutcome::Hurt;
    }
    for (const XBotRect& shot : m_view.shots) {
        XBotRect r = shot;
        r.left += r.vx * n;
        r.top += r.vy * n;
        if (Overlap(left - m, top - m, right + m, bottom + m, r)) return BotOutcome::Hurt;
    }
    for (const XBotBoxView& box : m_view.boxes) {
        if (box.kind != BotBox::Hazard) continue;
        if (Overlap(left, top, right, bottom, BoxAt(box))) return BotOutcome::Hurt;
    }
    return goal ? BotOutcome::Goal : BotOutcome::Running;
}

void CXBotSim::Land(float top) {
    m_fY = top;
    if (m_fJumpDown != 0 || m_fJumpUp != 0) ++m_nLandings;
    m_fJumpUp = m_fJumpDown = 0;
    m_fJumpSpeed = 0;
    m_fDirX = 0;
    m_bDoubleJump = m_bDoubleJumped = 0;
    m_bSecond = false;
    m_fStepFix = 0;
    // A spring changes both rates, so landing puts back the normal ones for the next jump.
    m_fAccel = 4.0f;
    m_fDecel = 2.5f;
    m_fVy = 0;
    m_fRideVx = m_fRideVy = 0;
    // Landing decides afresh what carries the hero: the speeds stay zero unless a moving
    // platform's top lies within 2 units of the landing height.
    for (const XBotBoxView& box : m_view.boxes) {
        if (box.kind != BotBox::Moving) continue;
        const XBotRect r = BoxAt(box);
        if (std::fabs(r.top - top) < 2 && m_fX + m_fW / 2 >= r.left && m_fX - m_fW / 2 <= r.right()) {
            m_fRideVx = r.vx;
            m_fRideVy = r.vy;
        }
    }
}

// Sets m_fVy to the speed times the sine of the jump angle and then advances the angle. A plain
// jump rises at 1, 23.8, 46.6 and so on up to 160.6, eight frames; the next angle, 183.4, has a
// negative sine and becomes a fall in the same call. The speed is 25 + 4 = 29 at first and then
// 33, so m_fVy is about -0.5 and then -13.3.
void CXBotSim::Jump(float step) {
    m_fVy = 0;
    if (m_fJumpUp != 0) {
        const float s = Sin(m_fJumpUp);
        m_fVy = -s;
        if (s <= 0) {
            m_fJumpDown = kFallStart;
        } else {
            // A second tap only sets m_bDoubleJump; the new rise waits until the first one is past
            // 120 degrees. With step at zero the angle stays at 1 until the next frame.
            if (m_bDoubleJump && !m_bSecond && m_fJumpUp > kSecondFromRise) {
                m_fJumpUp = kRiseFirst;
                m_bSecond = true;
                step = 0;
            }
            if (m_fJumpUp == kRiseFirst) m_fJumpSpeed = m_bSecond ? kRiseStartSecond : kRiseStart;
            m_fJumpSpeed += m_fJumpUp < kRiseTop ? m_fAccel : -m_fDecel;
            m_fJumpSpeed = std::min(m_fJumpSpeed, kJumpSpeedMax);
            m_fVy = -m_fJumpSpeed * s;
            m_fJumpUp += kRiseStepShare * step;
        }
    }
    if (m_fJumpDown == 0) return;
    if (m_fJumpDown == kFallStart) m_fJumpSpeed = 0;
    m_fJumpUp = 0;
    if (m_bSecond) {
        if (m_bDoubleJump) m_bDoubleJumped = 1;
    } else if (m_bDoubleJump && !m_bDoubleJumped && m_fJumpDown > kSecondFromFall) {
        m_bDoubleJump = 0;
        m_bDoubleJumped = 1;
        m_fJumpSpeed = 0;
        m_fJumpUp = kRiseFirst;
        m_fJumpDown = 0;
        m_bSecond = true;
        m_fVy = 0;
        return;
    }
    m_fJumpSpeed += m_fJumpDown < kFallFull ? kFallAccelEarly : kFallAccelLate;
    m_fJumpSpeed = std::min(m_fJumpSpeed, kJumpSpeedMax);
    // From 270 degrees on the sine stays 1, so the hero falls at the full speed, at most 50. The
    // first falling frame is at 180 degrees and has no speed yet.
    m_fVy = m_fJumpSpeed * Sin(std::min(m_fJumpDown, kFallFull) - kFallStart);
    m_fJumpDown += step;
}

BotOutcome CXBotSim::Step(const XBotInput& input) {
    // Counted first, so boxes, enemies and shots are already one frame on when the hero is tested
    // against them.
    ++m_nFrame;
    m_bBlocked = false;
    // A step off an edge begins to fall one frame later. This runs before the tap is read, so a
    // tap in that frame finds the hero in the air and asks for the second jump.
    if (m_bFallNext) {
        m_bFallNext = false;
        if (OnGround()) m_fJumpDown = kFallStart;
    }
    const float step = m_fStepFix != 0 ? m_fStepFix : m_bDoubleJump ? kStepSecondJump : kStepNormal;
    // Controls: steering in the air, then the tap.
    if (!OnGround() && m_fDirX == 0) m_fDirX = input.right ? 1.0f : input.left ? -1.0f : 0.0f;
    const bool wasGround = OnGround();
    if (input.tap) {
        if (m_fJumpDown == 0 && m_fJumpUp == 0) m_fJumpUp = kRiseFirst;
        else if (!m_bDoubleJump && !m_bDoubleJumped && !m_bSecond &&
                 ((m_fJumpDown != 0 && m_fJumpDown < kSecondTapFall) || m_fJumpUp > kSecondTapRise)) {
            m_bDoubleJump = 1;
            if (input.right) m_fDirX = 1.0f;
            if (input.left) m_fDirX = -1.0f;
        }
    }
    float vx = 0;
    // The take-off frame has no sideways speed of its own; air steering begins with the following
    // frame.
    if (OnGround()) vx = input.right ? m_fSpeed : input.left ? -m_fSpeed : 0.0f;
    else if (!wasGround || m_fJumpUp != kRiseFirst) vx = m_fDirX * kAirSpeed;
    if (!OnGround()) Jump(step);
    else m_fVy = 0;
    // The platform's sideways speed is kept through a jump until the landing, but its vertical
    // speed counts only while standing.
    vx += m_fRideVx;
    const float rideVy = OnGround() ? m_fRideVy : 0.0f;

    // Sideways, stopped by walls.
    const float oldX = m_fX;
    m_fX += vx;
    if (vx != 0 && HitsWall(m_fX)) {
        // The whole sideways move is undone, so the hero may stop short of the wall by up to one
        // frame's move.
        m_fX = oldX;
        m_bBlocked = true;
    }
    // Up and down.
    const float oldY = m_fY;
    m_fY += m_fVy + rideVy;
    const float left = m_fX - m_fW / 2, right = m_fX + m_fW / 2;
    if (m_fVy > 0) {
        // A spring under falling feet throws the hero up.
        for (const XBotBoxView& box : m_view.boxes) {
            if (box.kind != BotBox::Spring) continue;
            const XBotRect r = BoxAt(box);
            if (left <= r.right() && right >= r.left && m_fY >= r.top && m_fY > r.bottom() - m_view.tile) {
                // Springs are tested before floors, otherwise the hero could land instead. A step
                // of 10 turns the angle by 12 a frame, so an undisturbed rise lasts 15 frames,
                // from 5 to 173. Starting at 5 rather than 1 also keeps Jump from replacing the
                // spring's speed with kRiseStart.
                m_fStepFix = kSpringStepFix;
                m_fDirX = 0;
                m_fJumpSpeed = kSpringSpeed;
                m_fJumpUp = kSpringRise;
                m_fJumpDown = 0;
                m_bDoubleJump = m_bDoubleJumped = 0;
                m_bSecond = false;
                m_fAccel = kSpringAccel;
                m_fDecel = kSpringDecel;
                return Touches();
            }
        }
        const float top = GroundTop(left, right, oldY, m_fY, true);
        if (top >= 0) Land(top);
    } else if (m_fVy < 0) {
        float bottom = 0;
        if (HitsCeiling(bottom)) {
            // The head is put one unit below the ceiling so that the next test does not hit it
            // again.
            m_fY = std::max(m_fY, bottom + m_fH + 1.0f);
            m_fJumpUp = 0;
            m_fJumpDown = kFallStart;
            // A second jump asked for but not yet started is used up by the bump.
            m_bDoubleJumped = m_bDoubleJump;
            m_bDoubleJump = 0;
        }
    } else if (OnGround()) {
        // Walking follows slopes; with nothing under the feet the fall starts.
        const float top = GroundTop(left, right, m_fY - m_view.tile / 2, m_fY + m_view.tile / 2, false);
        // The hero stays at this height for now, and m_bFallNext starts the fall in the next step.
        if (top < 0) m_bFallNext = true;
        else m_fY = top;
        if (top < 0) m_fRideVx = m_fRideVy = 0;
    }
    return Touches();
}
