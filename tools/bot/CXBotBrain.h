#pragma once

#include <optional>
#include <vector>

#include "platform/Backend.h"
#include "tools/bot/CXBotSim.h"
#include "tools/bot/CXBotView.h"

// The bot's player: from the view of each frame it chooses the buttons to
// hold and the taps to make, and hands them over as the key and touch
// events a player's keyboard and fingers would make. It walks right toward
// the goal; where walking on leads into a wall, a gap, a pit, something
// burning, an enemy or a shot, it forecasts jumps (with or without a second
// jump, steering at once or after a pause, after backing up when nothing
// else works) and takes off at the last frame from which a jump lands
// safely further on, or stands and waits (its weapon fires by itself, traps
// and platforms move). An enemy too strong to pass (a boss) it fights:
// it faces it from as far as its shots reach and walks out of its swings.
// A duel in which the enemy loses no hit points for kDuelGiveUpSeconds
// (its shots cannot reach it: a wall, a height, a gap) is given up: the bot
// goes on as it does past weak enemies, and takes that enemy on again only
// once it is hurt or kDuelRetrySeconds later.
// When the stage ends with the continue offer it pays when the gems allow,
// else it leaves for the shop.
class CXBotBrain {
public:
    static constexpr int kFramesPerSecond = 30;  // the game's clock
    static constexpr int kDuelGiveUpSeconds = 20;
    static constexpr int kDuelRetrySeconds = 60;

    // The events to deliver before the coming frame.
    std::vector<pf::ScriptEvent> Decide(const XBotView& view);

private:
    struct XPlan {
        std::vector<XBotInput> inputs;  // one a frame, from the coming one
        float progress = 0;             // x gained when it has landed
        bool good = false;              // lands safely further on (or reaches the goal)
    };

    // An enemy followed from frame to frame: the same kind near where it was last seen.
    struct XFoeMark {
        bool set = false;
        int id = 0;
        float x = 0, hp = 0;  // centre and hit points when last seen
        int frame = 0;        // duelled: when it last lost hit points; given up: when
    };

    XBotInput Play(const XBotView& view);
    XBotInput OnGround(const XBotView& view);
    XBotInput InAir(const XBotView& view);
    // An enemy near enough and strong enough to be fought rather than passed (CXBotDuel.cpp).
    const XBotEnemyView* StrongFoe(const XBotView& view) const;
    // The view's enemy that `mark` follows, or none.
    const XBotEnemyView* Find(const XBotView& view, const XFoeMark& mark) const;
    // Forgets the enemy given up once it is hurt or the retry time passed.
    void WatchGivenUp(const XBotView& view);
    // False once the duel against `foe` has gone on too long without hurting it.
    bool KeepsDuelling(const XBotView& view, const XBotEnemyView& foe);
    void WatchWeapon(const XBotView& view);
    // Its move against that enemy, or none when walking on is the move.
    std::optional<XBotInput> Duel(const XBotView& view, const XBotEnemyView& foe);
    void OnStageEnd(const XBotView& view, std::vector<pf::ScriptEvent>& out);
    // Walking right for a while: the frame something goes wrong, or 0.
    int WalkTrouble(const XBotView& view) const;
    XPlan Forecast(const XBotView& view, const std::vector<XBotInput>& inputs) const;
    XPlan BestJump(const XBotView& view, int back, int walk, bool wide) const;
    void Hold(bool left, bool right, bool tap, std::vector<pf::ScriptEvent>& out);
    void Click(float x, float y, std::vector<pf::ScriptEvent>& out);

    std::vector<XBotInput> m_plan;  // committed inputs, front first
    int m_nWait = 0;                // frames stood waiting for a way on
    bool m_bLeft = false, m_bRight = false, m_bJump = false;  // keys held
    int m_nClickUp = -1;            // touch id to lift next frame, or -1
    float m_fClickX = 0, m_fClickY = 0;
    int m_nMenuWait = 0;            // frames until the next button press on a result screen
    float m_fWeaponReach = 0;       // how far in front of the hero its shots were seen to reach
    int m_nReachFrame = 0;          // when that reach was seen
    bool m_bBackingOff = false;     // walking out of a strong enemy's swing
    bool m_bTooClose = false;       // walking away to a safe distance from it
    XFoeMark m_duel;                // the enemy being fought
    XFoeMark m_givenUp;             // the enemy passed by instead
};
