#pragma once

#include "tools/bot/CXBotView.h"

// The buttons the bot holds for one frame; a tap is a touch that begins in
// the tap area (a jump, or the second jump in the air).
struct XBotInput {
    bool left = false;
    bool right = false;
    bool tap = false;
};

// How a simulated stretch ended.
enum class BotOutcome {
    Running,  // nothing happened yet
    Hurt,     // touched something that hurts, or fell into a pit
    Goal,     // touched the goal
};

// The bot's own model of the hero's moves, played forward on the cells,
// boxes, enemies and shots of a view (each moving on at the speed it has
// now). It follows the game's walking and jump rules closely enough to
// choose a take-off, but it is a forecast: the bot plans again every frame
// it stands on the ground.
class CXBotSim {
public:
    explicit CXBotSim(const XBotView& view);

    // One frame with the given buttons.
    BotOutcome Step(const XBotInput& input);

    bool OnGround() const { return m_fJumpUp == 0 && m_fJumpDown == 0; }
    float X() const { return m_fX; }
    float Y() const { return m_fY; }
    int Frames() const { return m_nFrame; }
    bool Blocked() const { return m_bBlocked; }  // the last step ran into a wall
    int Landings() const { return m_nLandings; }

private:
    bool Solid(BotCell cell) const;
    bool Hurts(BotCell cell) const;
    // The top of the ground under a foot span, or a negative value; `within`
    // is how far below the feet it may lie.
    float GroundTop(float left, float right, float fromY, float toY, bool falling) const;
    float SlopeSurface(int col, int row, BotCell cell, float x) const;
    bool HitsWall(float x) const;
    bool HitsCeiling(float& bottom) const;
    BotOutcome Touches() const;
    XBotRect BoxAt(const XBotBoxView& box) const;
    void Land(float top);
    void Jump(float step);

    const XBotView& m_view;
    float m_fX, m_fY, m_fW, m_fH, m_fSpeed;
    float m_fJumpUp, m_fJumpDown, m_fJumpSpeed = 0, m_fDirX, m_fStepFix, m_fAccel = 4.0f, m_fDecel = 2.5f;
    int m_bDoubleJump, m_bDoubleJumped;
    bool m_bSecond = false;  // the second jump's rise (the hero's motion 4)
    bool m_bFallNext = false;
    bool m_bBlocked = false;
    float m_fVy = 0;
    int m_nFrame = 0;
    int m_nLandings = 0;
    float m_fRideVx = 0, m_fRideVy = 0;  // the moving platform it stands on
};
