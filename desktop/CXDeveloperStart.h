#pragma once

// A developer's way into a battle: skips the logo, title and shop and opens
// the battle view on a chosen stage. The hero and pet choices can be
// overridden for this run; the override lives only in the game server's live
// record and is never written to the save files.
struct XBattleStart {
    static constexpr int ID_KEEP = -1;  // keep the saved choice

    int m_iStage = 0;         // 0-based
    int m_iHero = ID_KEEP;
    int m_iPet = ID_KEEP;
};

class CXDeveloperStart {
public:
    static constexpr int ID_STAGE_MAX = 25;  // the last stage a run can reach, 0-based
    static constexpr int ID_HERO_COUNT = 4;
    static constexpr int ID_PET_COUNT = 14;

    // Called by the host once the game has launched: loads the saved player,
    // applies the overrides, sets the stage and asks for the battle view.
    // False (with one log line) when a value is out of range or the game has
    // not started.
    static bool StartBattle(const XBattleStart& start);
};
