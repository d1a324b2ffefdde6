/*
 * Advances the hero and other CXPlayer characters by one frame. OnMove is the driver: it reads
 * touches through OnMoveControl, clears the velocity, gives OnMoveAI and OnMoveScene the chance to
 * take over the frame, then picks a sideways speed from the current motion and lets OnMoveJump set
 * the vertical one. The methods share the velocity, the motion number in m_XRenderDESC.m_iSprite
 * and two jump angles, m_fJumpUp and m_fJumpDown. An angle of 0 means that phase is not running,
 * so both at 0 means grounded. Screen y grows downward, so a rise has a negative y velocity.
 */
#include "world/CXPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/CXSystemDevice.h"
#include "data/CXStateGlobalLoader.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderUI.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

// The hero's controls, walking, the jump model, knock-back, the ice slide
// and the walk-out after a clear.

namespace {

// Jump steps, degrees of the jump angle per frame.
constexpr float kStepNormal = 19.0f;
constexpr float kStepSecondJump = 15.0f;
constexpr float kStepKnock = 30.0f;
// With the normal step the rise advances 19 * 1.2 = 22.8 degrees a frame: 1, 23.8, 46.6 and so on
// to 160.6, then 183.4, where the sine turns negative and the fall begins.
constexpr float kRiseStepShare = 1.2f;  // the rise advances this many steps a frame

// Jump speeds, units per frame.
constexpr float kJumpSpeedMax = 50.0f;
constexpr float kRiseStart = 25.0f;
constexpr float kRiseStartSecond = 15.0f;
constexpr float kFallAccelEarly = 3.5f;  // while the fall angle is below 270
constexpr float kFallAccelLate = 4.0f;

// Jump angles, degrees.
constexpr float kRiseFirst = 1.0f;
constexpr float kRiseTop = 90.0f;
constexpr float kSecondFromRise = 120.0f;  // a pending second jump restarts the rise past this
constexpr float kSecondFromFall = 240.0f;  // ... or the fall past this
constexpr float kFallFull = 270.0f;        // the fall speed is fully vertical from here
constexpr float kAskSecondFall = 350.0f;   // a second jump may be asked for below this fall angle
constexpr float kAskSecondRise = 10.0f;    // ... or above this rise angle

// Sideways speeds, units per frame.
constexpr float kAirSpeed = 17.0f;          // times m_fJumpDirX
constexpr float kAttackAirSpeed = 11.0f;    // attack 1, times m_fJumpDirX
constexpr float kAirTurn = 0.7f;            // steering after a turn in the air
constexpr float kAttackAirTurn = 0.5f;
constexpr float kHeroKnockSpeed = 15.0f;
constexpr float kSlideDecay = 0.5f;         // per frame
constexpr float kTurnSlide = -2.5f;         // slide direction after a turn, times m_fConveyor, truncated

// Controls.
constexpr float kButtonReach = 300.0f;  // a held button follows or is released by touches this near
constexpr float kTapTopStrip = 100.0f;  // taps in the top strip are the HUD's (pause)

// The walk-out.
constexpr float kExitReach = 220.0f;
constexpr float kExitRunSpeed = 20.0f;

float Sin(float degrees) {
    return std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
}

float Sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

bool IsPaused() {
    const CXRenderUI* hud = doors::BattleUI();
    return hud && hud->m_bPause;
}

// The button rectangles of the control record, in its button order.
void ButtonRects(const XControl& control, PVRTVec4 (&rects)[XControlState::ID_BUTTON_COUNT]) {
    // The record stores one movement rectangle as x, y, width, height. The right button has the
    // same size and starts where the left one ends: x 20 and width 100 put it at x 120.
    const PVRTVec4 left = control.vMoveButton;
    rects[XControlState::ID_BUTTON_LEFT] = left;
    rects[XControlState::ID_BUTTON_RIGHT] = PVRTVec4(left.x + left.z, left.y, left.z, left.w);
    rects[XControlState::ID_BUTTON_THIRD] = control.vThirdButton;
}

bool InRect(PVRTVec2 point, PVRTVec4 rect) {
    return CXSystemDevice::InRect(point, PVRTVec2(rect.x, rect.y), PVRTVec2(rect.z, rect.w));
}

}  // namespace

// The order matters: controls, AI and the scene may change the motion and the jump angles, so both
// are read after them. Paths that return early skip the jump and the final position step, which
// freezes the jump angles at their current values.
void CXPlayer::OnMove() {
    if (m_bFallStart) {
        m_bFallStart = 0;
        m_fJumpDown = kFallStartAngle;
    }
    // The first match wins: the fixed step, then the second jump's slower one, then the
    // character's own, then the default. It is chosen before the controls run, so a second jump
    // asked for in this frame changes the step from the next frame on.
    float step = m_fJumpStepFix != 0.0f ? m_fJumpStepFix
                 : m_bDoubleJump        ? kStepSecondJump
                 : m_fJumpStep != 0.0f  ? m_fJumpStep
                                        : kStepNormal;

    // The controls still see the last frame's drift: a tap jumps the way the hero walked.
    OnMoveControl();
    m_vVelocity = PVRTVec3();
    int stop = 0;
    OnMoveAI(stop);
    OnMoveScene(stop);
    // OnMoveScene has already moved the hero itself when it sets stop, so going on would move him
    // twice.
    if (stop) return;

    if (m_nPause != 0) {
        OnVector();
        return;
    }

    const XControlState* control = nullptr;
    if (m_bPlayer)
        if (const CXRenderUI* hud = doors::BattleUI()) control = &hud->m_XControlState;
    const bool leftHeld = control && control->m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress;
    const bool rightHeld = control && control->m_XButton[XControlState::ID_BUTTON_RIGHT].m_bPress;
    // A turn in the air: the old drift stops for a frame and comes back weaker the other way.
    const auto steer = [&](float turn) {
        if (m_fJumpDirX > 0.0f && leftHeld) {
            m_fJumpDirX = -turn;
            m_vVelocity.x = 0.0f;
        } else if (m_fJumpDirX < 0.0f && rightHeld) {
            m_fJumpDirX = turn;
            m_vVelocity.x = 0.0f;
        }
    };

    const int motion = m_XRenderDESC.m_iSprite;
    // A tap handled by OnMoveControl in this frame has already set m_fJumpUp, so the take-off
    // frame counts as airborne and gets no walking speed.
    const bool grounded = m_fJumpUp == 0.0f && m_fJumpDown == 0.0f;
    bool slides = false;
    switch (motion) {
        case ID_MOTION_STAND:
        case ID_MOTION_WALK:
            if (m_bPlayer && grounded) {
                if (leftHeld) {
                    m_XRenderDESC.m_iFlip = 1;
                    m_vVelocity.x = -m_fSpeed;
                }
                if (rightHeld) {
                    m_XRenderDESC.m_iFlip = 0;
                    m_vVelocity.x = m_fSpeed;
                }
            }
            SetFxMotion(motion);
            slides = true;
            break;
        case ID_MOTION_JUMP:
        case ID_MOTION_FALL:
        case ID_MOTION_JUMP2:
        case ID_MOTION_FALL_STEER:
            // Returns before OnMoveJump, so the fall angle and fall speed are kept and the fall
            // resumes where it stopped.
            if ((motion == ID_MOTION_FALL || motion == ID_MOTION_FALL_STEER) && IsPaused()) return;
            m_vVelocity.x = m_fJumpDirX * kAirSpeed;
            if (m_bPlayer && (motion == ID_MOTION_FALL || motion == ID_MOTION_FALL_STEER)) steer(kAirTurn);
            break;
        case ID_MOTION_LAND:
            if (!m_bPlayer) {
                OnResetParam();
                m_fJumpUp = m_fJumpDown = 0.0f;
                m_vVelocity = PVRTVec3();
            }
            slides = true;
            break;
        case ID_MOTION_HURT:
        case ID_MOTION_KNOCK:
            if (motion == ID_MOTION_KNOCK && m_iListType != CXObjManager::ID_LIST_ENEMY) {
                // The knock-back goes against the facing: unflipped moves to negative x. The y set
                // here stands only if no jump angle is running, since OnMoveJump writes its own y.
                m_vVelocity.x = m_XRenderDESC.m_iFlip == 0 ? -kHeroKnockSpeed : kHeroKnockSpeed;
                m_vVelocity.y = 0.0f;
                step = kStepKnock;
                break;
            }
            if (m_fKnockBack != 0.0f) {
                const float d = m_XRenderDESC.m_iFlip == 0 ? 1.0f : -1.0f;
                // The position is moved here because this path returns before the shared position
                // step. The velocity is still filled in, so OnVector sees the movement that took
                // place. Both signs must stay the same.
                m_vPos.x -= m_fKnockBack * d;
                m_vVelocity.x = -m_fKnockBack * d;
                m_vVelocity.y = 0.0f;
                OnVector();
                return;
            }
            break;
        case ID_MOTION_ATTACK0:
            if (m_iMoveType != 4) m_vVelocity.x = 0.0f;
            slides = true;
            break;
        case ID_MOTION_ATTACK1:
            if (m_iListType == CXObjManager::ID_LIST_ENEMY) {
                if (m_iMoveType != 4) m_vVelocity.x = 0.0f;
            } else {
                m_vVelocity.x = m_fJumpDirX * kAttackAirSpeed;
                if (m_bPlayer) steer(kAttackAirTurn);
            }
            break;
        case ID_MOTION_ATTACK2:
            // Hangs the character in place, even in mid-air, because OnMoveJump is not reached
            // while this motion lasts.
            m_vVelocity = PVRTVec3();
            OnVector();
            return;
        default:
            break;
    }

    // The ice slide runs out on the ground.
    if (slides && grounded && m_bSlide && m_fSlideSpeed != 0.0f) {
        float dir = GetDirectX();
        // Truncation makes the direction a whole number: m_fConveyor 1 gives -2.5 and so -2, while
        // 0.3 gives -0.75 and so 0, which is no slide.
        if (motion == ID_MOTION_WALK && m_fConveyor != 0.0f) dir = std::trunc(kTurnSlide * m_fConveyor);
        // The speed drops before it is used, so the last step from 0.5 writes a slide of 0 and
        // leaves no remainder in m_vSlide.x.
        m_fSlideSpeed -= kSlideDecay;
        if (m_fSlideSpeed <= 0.0f) {
            m_fSlideSpeed = 0.0f;
            m_fConveyor = 0.0f;
        }
        m_vSlide.x = m_fSlideSpeed * dir;
    }

    OnMoveJump(step);
    // Runs after OnMoveJump so that the new vertical speed takes effect in the same frame.
    m_vPos += m_vVelocity;
    OnVector();
}

// Turns touches into held buttons and a tap, and those into jump state. It moves nothing itself:
// it sets angles, drift and flags that OnMove and OnMoveJump act on later in the frame. A pause
// leaves the button state as it was, while a stage that is not playing clears it.
void CXPlayer::OnMoveControl() {
    if (!m_bPlayer || !m_pXStatePlayer) return;
    CXRenderUI* hud = doors::BattleUI();
    if (!hud || hud->m_bPause) return;
    XControlState& control = hud->m_XControlState;
    const CXStageManager* stage = doors::StageManager();
    if (stage && !stage->m_bPlaying) {
        control.Clear();
        return;
    }

    const CXStateGlobalLoader* globals = doors::GlobalSettings();
    const XControl& layout = globals ? globals->GetControl() : CXStateGlobalLoader::kDefaultControl;
    PVRTVec4 rects[XControlState::ID_BUTTON_COUNT];
    ButtonRects(layout, rects);
    static const std::vector<XTouchControl*> kNoTouches;
    const CXSystemDevice* device = doors::SystemDevice();
    const std::vector<XTouchControl*>& touches = device ? device->Touches() : kNoTouches;

    constexpr int kBeganOrMoved = XTouchControl::ID_TOUCH_BEGAN | XTouchControl::ID_TOUCH_MOVED;
    for (int b = 0; b < XControlState::ID_BUTTON_COUNT; ++b) {
        XControlButton& button = control.m_XButton[b];
        for (const XTouchControl* touch : touches) {
            if (!touch) continue;
            if (!button.m_bPress) {
                // Accepting moved touches lets a finger slide onto a button. Dragging from left to
                // right presses the right button once the finger enters its rectangle, and that
                // releases the left one.
                if (!(touch->m_iPhase & kBeganOrMoved) || !InRect(touch->m_vPos, rects[b])) continue;
                button = {1, touch->m_vPos.x, touch->m_vPos.y};
                // One movement button at a time.
                if (b == XControlState::ID_BUTTON_LEFT) control.m_XButton[XControlState::ID_BUTTON_RIGHT] = {};
                if (b == XControlState::ID_BUTTON_RIGHT) control.m_XButton[XControlState::ID_BUTTON_LEFT] = {};
                continue;
            }
            // The distance is measured from the last followed point, not from the button, so a
            // finger may wander far from the rectangle as long as each move stays within 300
            // units.
            if (!CXSystemDevice::InCircle(touch->m_vPos, PVRTVec2(button.m_fX, button.m_fY), kButtonReach)) continue;
            if (touch->m_iPhase & XTouchControl::ID_TOUCH_MOVED) {
                button.m_fX = touch->m_vPos.x;
                button.m_fY = touch->m_vPos.y;
            } else if (touch->m_iPhase & XTouchControl::ID_TOUCH_ENDED) {
                button = {};
            }
        }
    }
    for (const XTouchControl* touch : touches) {
        if (!touch || !(touch->m_iPhase & XTouchControl::ID_TOUCH_BEGAN)) continue;
        if (InRect(touch->m_vPos, layout.vTapArea) && touch->m_vPos.y >= kTapTopStrip) control.m_bTap = 1;
    }

    const bool leftHeld = control.m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress;
    const bool rightHeld = control.m_XButton[XControlState::ID_BUTTON_RIGHT].m_bPress;
    const int motion = m_XRenderDESC.m_iSprite;
    // Steering in the air, once per jump.
    const bool mayTurn = motion != ID_MOTION_HURT && motion != ID_MOTION_KNOCK && motion != ID_MOTION_ATTACK2;
    // Applies while the jump has no drift yet, such as one started from standing. Once the drift
    // is set, later turns go through steer in OnMove, which weakens them.
    if (mayTurn && m_fJumpDirX == 0.0f && (m_fJumpUp != 0.0f || m_fJumpDown != 0.0f)) {
        if (leftHeld) m_fJumpDirX = -1.0f;
        if (rightHeld) m_fJumpDirX = 1.0f;
        if (m_fJumpUp == 0.0f && (leftHeld || rightHeld)) SetMotion(ID_MOTION_FALL_STEER);
    }

    if (control.m_bTap) {
        if (m_fJumpDown == 0.0f) {
            if (m_fJumpUp == 0.0f) m_fJumpUp = kRiseFirst;
            // Uses last frame's velocity: walking left gives -1, standing gives 0 and a straight
            // jump.
            if (m_fJumpDirX == 0.0f) m_fJumpDirX = Sign(m_vVelocity.x);
        }
        const bool falling = (motion == ID_MOTION_FALL || motion == ID_MOTION_FALL_STEER) && m_fJumpDown != 0.0f &&
                             m_fJumpDown < kAskSecondFall;
        const bool rising = motion == ID_MOTION_JUMP && m_fJumpUp > kAskSecondRise;
        // This only files a request; OnMoveJump starts the second jump when the angle passes its
        // threshold. The tap that starts the first jump cannot also ask for the second, because
        // the motion is not yet ID_MOTION_JUMP.
        if ((falling || rising) && !m_bDoubleJump) {
            m_bDoubleJump = 1;
            if (leftHeld) m_fJumpDirX = -1.0f;
            if (rightHeld) m_fJumpDirX = 1.0f;
        }
    }
    // The hero's effective attack level and power for this frame.
    SetAttackPower();
}

// Takes over the hero's movement once the stage is cleared, setting stop even when he is hidden or
// has no exit to walk to. Otherwise it leaves stop alone and the normal movement runs.
void CXPlayer::OnMoveScene(int& stop) {
    if (!m_bPlayer) return;
    const CXStageManager* stage = doors::StageManager();
    if (!stage || stage->m_bPlaying || stage->m_iGameOverType != CXStageManager::ID_GAMEOVER_CLEAR) return;
    stop = 1;
    if (!m_bVisible) {
        if (auto* pet = dynamic_cast<CXPlayer*>(m_pXPet)) pet->m_bVisible = 0;
        return;
    }
    const CXObj* exit = nullptr;
    if (const CXObjManager* objects = doors::ObjManager())
        for (const XOBJSORT& entry : objects->m_vecXSort[CXObjManager::ID_LIST_BOX3])
            if (entry.m_pObj && entry.m_pObj->m_iID == CXIDObject::ID_BOX_EXIT && !entry.m_pObj->IsDeleted())
                exit = entry.m_pObj;
    if (!exit) {
        m_vVelocity = PVRTVec3();
        SetMotion(ID_MOTION_STAND);
        return;
    }
    if (std::fabs(exit->m_vPos.x - m_vPos.x) < kExitReach) {
        if (CXRenderCamera* camera = doors::Camera()) camera->m_bFollowX = 0;
        // Near the exit he hops: whenever both angles are back at 0 a new rise begins. The drift
        // given here selects the steered fall motion; the sideways speed comes from kExitRunSpeed.
        if (m_fJumpUp == 0.0f && m_fJumpDown == 0.0f) {
            m_fJumpUp = kRiseFirst;
            if (m_fJumpDirX == 0.0f) m_fJumpDirX = -1.0f;
        }
        m_XRenderDESC.m_iFlip = exit->m_vPos.x < m_vPos.x ? 1 : 0;
    }
    m_nHurt = m_nPowerUp = m_nInvincible = m_nMagnet = m_nHitFlash = 0;
    // Must come before OnMoveJump, which overwrites y while a jump angle is running and leaves x
    // alone.
    m_vVelocity = PVRTVec3(kExitRunSpeed * GetDirectX(), 0.0f, 0.0f);
    OnMoveJump(m_bDoubleJump ? kStepSecondJump : m_fJumpStep != 0.0f ? m_fJumpStep : kStepNormal);
    m_vPos += m_vVelocity;
    OnVector();
}

// Sets m_vVelocity.y and advances the running angle by one frame; with both angles at 0 it changes
// nothing. The rise hands over to the fall within one call, and on return at most one angle is
// nonzero. Nothing here ends a fall: the angle grows until other code resets it.
void CXPlayer::OnMoveJump(float step) {
    const int motion = m_XRenderDESC.m_iSprite;
    if (m_fJumpUp != 0.0f) {
        const float s = Sin(m_fJumpUp);
        m_vVelocity.y = -s;
        if (s <= 0.0f) {
            m_fJumpDown = kFallStartAngle;
        } else {
            if (motion == ID_MOTION_ATTACK1) {
                // An air attack drops both the request and the record of a used second jump, so
                // another may be asked for afterwards.
                m_bDoubleJump = m_bDoubleJumped = 0;
            } else if (motion != ID_MOTION_JUMP2 && motion != ID_MOTION_KNOCK) {
                if (!m_bDoubleJump) {
                    SetMotion(ID_MOTION_JUMP);
                } else if (m_fJumpUp > kSecondFromRise) {
                    m_fJumpUp = kRiseFirst;
                    SetMotion(ID_MOTION_JUMP2);
                    SetFxMotion(4);
                    // Keeps the angle at exactly kRiseFirst, so the next frame enters the start
                    // branch below again and sets the starting speed once more.
                    step = 0.0f;
                }
            }
            // The exact comparison works because this angle is assigned, not accumulated.
            if (m_fJumpUp == kRiseFirst) {
                const bool second = m_XRenderDESC.m_iSprite == ID_MOTION_JUMP2;
                m_fJumpSpeed = second ? kRiseStartSecond : kRiseStart;
                if (m_XRenderDESC.m_iSprite == ID_MOTION_JUMP && m_fJumpStep == 0.0f) SetFxMotion(2);
            }
            m_fJumpSpeed += m_fJumpUp < kRiseTop ? m_fJumpAccel : -m_fJumpDecel;
            m_fJumpSpeed = std::min(m_fJumpSpeed, kJumpSpeedMax);
            // The speed builds up to 90 degrees and drops after it, and the sine shapes it
            // further, so the climb starts and ends softly.
            m_vVelocity.y = -m_fJumpSpeed * s;
            m_fJumpUp += kRiseStepShare * step;
        }
    }
    if (m_fJumpDown == 0.0f) return;

    // The fall starts from rest instead of inheriting the speed of the rise.
    if (m_fJumpDown == kFallStartAngle) m_fJumpSpeed = 0.0f;
    m_fJumpUp = 0.0f;
    const int now = m_XRenderDESC.m_iSprite;
    const int fallMotion = m_fJumpDirX != 0.0f ? ID_MOTION_FALL_STEER : ID_MOTION_FALL;
    if (now == ID_MOTION_JUMP2) {
        // The second jump's animation plays to its last frame before the fall motion replaces it.
        if (m_bDoubleJumped && m_XRenderDESC.m_iFrame >= m_nFrameCount - 1) SetMotion(fallMotion);
        if (m_bDoubleJump) m_bDoubleJumped = 1;
    } else if (now == ID_MOTION_ATTACK1) {
        m_bDoubleJump = m_bDoubleJumped = 0;
    } else if (now != ID_MOTION_KNOCK) {
        // While a request waits for its threshold the fall goes on and the motion is left
        // unchanged. With m_bDoubleJumped set, the request is ignored, which rules out a third
        // jump.
        if (m_bDoubleJump && !m_bDoubleJumped) {
            if (m_fJumpDown > kSecondFromFall) {
                // The second jump starts from the fall.
                m_bDoubleJump = 0;
                m_bDoubleJumped = 1;
                m_fJumpSpeed = 0.0f;
                m_fJumpUp = kRiseFirst;
                // Without this the next frame would run the fall branch too and cancel the new
                // rise.
                m_fJumpDown = 0.0f;
                SetMotion(ID_MOTION_JUMP2);
                SetFxMotion(4);
                m_vVelocity.y = 0.0f;
                return;
            }
        } else {
            SetMotion(fallMotion);
        }
    }
    m_fJumpSpeed += m_fJumpDown < kFallFull ? kFallAccelEarly : kFallAccelLate;
    m_fJumpSpeed = std::min(m_fJumpSpeed, kJumpSpeedMax);
    // Capping the angle keeps the sine from shrinking again, so past 270 the speed alone decides:
    // 48 + 4 is cut to 50 units a frame.
    m_vVelocity.y = m_fJumpSpeed * Sin(std::min(m_fJumpDown, kFallFull) - kFallStartAngle);
    m_fJumpDown += step;
}
