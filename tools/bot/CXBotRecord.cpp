/*
 * Turns the views of a run, one a frame, into a result for each stage. A record opens on a battle
 * frame without a game over, its totals are overwritten while it stays open, and it closes on a
 * clear, on the leave type or when the battle is gone. Falls, deaths and continues are counted
 * from changes against m_last, so views must arrive in frame order.
 */
#include "tools/bot/CXBotRecord.h"

#include <cstdio>

namespace {

constexpr int kGameOverLeave = 1, kGameOverContinue = 2, kGameOverLife = 4, kGameOverClear = 5, kGameOverClear2 = 6;

bool IsClear(int type) {
    return type == kGameOverClear || type == kGameOverClear2;
}

}  // namespace

void CXBotRecord::Observe(const XBotView& view) {
    if (!view.battle) {
        // Leaving the battle without a clear settles the stage as lost.
        if (m_bOpen) {
            m_bOpen = false;
            m_bSettled = true;
        }
        m_last = XBotView{};
        return;
    }
    // The last entry must be cleared before another opens, so the list ends at the first lost
    // stage. Waiting for gameOver 0 keeps a lingering clear type from opening the next stage
    // early.
    if (!m_bOpen && (m_vStages.empty() || m_vStages.back().cleared) && view.gameOver == 0) {
        m_bOpen = true;
        m_nStartFrame = view.frame;
        XBotStageResult result;
        result.stage = view.stage;
        m_vStages.push_back(result);
        m_last = XBotView{};
        m_last.battle = true;
        m_last.continues = view.continues;
    }
    if (!m_bOpen) return;
    XBotStageResult& now = m_vStages.back();
    now.frames = view.frame - m_nStartFrame;
    now.score = view.score;
    now.gold = view.gold;
    if (m_last.battle) {
        if (m_last.restart == 0 && view.restart != 0) ++now.falls;
        if (m_last.gameOver == 0 && (view.gameOver == kGameOverContinue || view.gameOver == kGameOverLife)) ++now.deaths;
        // Only a drop counts: from 3 to 1 adds 2, while a rise adds nothing.
        if (view.continues < m_last.continues) now.continues += m_last.continues - view.continues;
    }
    if (!IsClear(m_last.gameOver) && IsClear(view.gameOver)) {
        now.cleared = true;
        m_bOpen = false;
        m_bSettled = true;
    } else if (view.gameOver == kGameOverLeave) {
        m_bOpen = false;
        m_bSettled = true;
    }
    m_last.battle = true;
    m_last.restart = view.restart;
    m_last.gameOver = view.gameOver;
    m_last.continues = view.continues;
}

std::string CXBotRecord::Summary(const XBotStageResult& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "bot: stage %d %s in %d frames, %d deaths, %d falls, %d continues, score %.0f, gold %.0f", r.stage,
                  r.cleared ? "cleared" : "not cleared", r.frames, r.deaths, r.falls, r.continues, r.score, r.gold);
    return line;
}
