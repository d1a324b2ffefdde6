#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Backend.h"
#include "tools/bot/CXBotBrain.h"
#include "tools/bot/CXBotRecord.h"
#include "tools/bot/CXBotSheet.h"
#include "tools/bot/CXBotView.h"

// The bot in the desktop host: before every frame it looks at the game and
// hands its keys and touches to the backend's input (RunOptions::liveInput);
// after every frame it keeps the record and the contact sheet, and it ends
// the run a little after the first stage it played is settled, so the
// clear (or the game over) is on the last frames.
class CXBotHost {
public:
    static constexpr unsigned kEndDelay = 60;  // frames shown after the stage is settled

    // `endless`: the run is not ended after a settled stage.
    CXBotHost(std::string sheetFile, std::optional<unsigned> maxFrames, bool endless = false)
        : m_sheetFile(std::move(sheetFile)), m_maxFrames(maxFrames), m_bEndless(endless) {}

    std::vector<pf::ScriptEvent> Input(unsigned frame);
    void AfterFrame(unsigned frame);
    // "bot" of the status: one entry a stage.
    nlohmann::json Status() const;
    // The summary lines, one a stage.
    std::vector<std::string> Summary() const;
    // Writes the contact sheet when one was asked for; false (one log line) when it cannot.
    bool WriteSheet() const;

private:
    XBotView m_view;
    CXBotBrain m_brain;
    CXBotRecord m_record;
    CXBotSheet m_sheet;
    std::string m_sheetFile;
    std::optional<unsigned> m_maxFrames;
    std::optional<unsigned> m_settledAt;
    bool m_bEndless = false;
};
