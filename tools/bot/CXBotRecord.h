#pragma once

#include <string>
#include <vector>

#include "tools/bot/CXBotView.h"

// How one stage went for the bot.
struct XBotStageResult {
    int stage = 0;        // 0-based
    bool cleared = false;
    int frames = 0;       // from its first battle frame to the clear (or to the end of the run)
    int deaths = 0;       // the hero died (with or without a life left)
    int falls = 0;        // falls into a pit (the hero comes back, one hit point less)
    int continues = 0;    // continues bought
    float score = 0;
    float gold = 0;       // gold collected in the run
};

// Keeps the results of the stages a bot run plays, from the views it sees
// (one a frame). A stage starts at its first battle frame and is settled by
// the clear, or by leaving the battle (the game over, the shop).
class CXBotRecord {
public:
    void Observe(const XBotView& view);

    const std::vector<XBotStageResult>& Stages() const { return m_vStages; }
    // The first stage played is settled.
    bool Settled() const { return m_bSettled; }
    // One line for people: "stage 1: cleared in 1234 frames, ...".
    static std::string Summary(const XBotStageResult& result);

private:
    std::vector<XBotStageResult> m_vStages;
    bool m_bOpen = false;     // the last stage is being played
    bool m_bSettled = false;
    int m_nStartFrame = 0;
    XBotView m_last;          // what the previous frame showed (no cells kept)
};
