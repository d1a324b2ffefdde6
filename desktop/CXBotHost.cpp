/*
 * Runs the bot around each frame: Input refreshes the one shared view, lets the record observe it
 * and then asks the brain for events, so both judge the same state. AfterFrame decides when the
 * run ends and feeds the contact sheet. Status, Summary and WriteSheet only report what these two
 * gathered.
 */
#include "desktop/CXBotHost.h"

#include "platform/Director.h"
#include "platform/Log.h"

std::vector<pf::ScriptEvent> CXBotHost::Input(unsigned frame) {
    FillBotView(m_view, static_cast<int>(frame));
    m_record.Observe(m_view);
    return m_brain.Decide(m_view);
}

void CXBotHost::AfterFrame(unsigned frame) {
    // Set once and then kept, so the delay counts from the first settled frame; settling at frame
    // 1000 ends the run at 1060.
    if (m_record.Settled() && !m_settledAt && !m_bEndless) m_settledAt = frame;
    // Frames count from 0, so a limit of 100 makes frame 99 the last.
    const bool last = (m_settledAt && frame >= *m_settledAt + kEndDelay) || (m_maxFrames && frame + 1 >= *m_maxFrames);
    // The last frame is offered even if the sheet does not want it, and before the run is told to
    // end.
    if (!m_sheetFile.empty() && (last || m_sheet.Wants(frame))) {
        pf::Director& director = pf::Director::get();
        std::vector<unsigned char> rgba;
        if (pf::readFramebuffer(director.frameWidth(), director.frameHeight(), rgba))
            m_sheet.Offer(frame, director.frameWidth(), director.frameHeight(), rgba, last);
    }
    if (last) pf::Director::get().end();
}

nlohmann::json CXBotHost::Status() const {
    nlohmann::json stages = nlohmann::json::array();
    for (const XBotStageResult& r : m_record.Stages()) {
        stages.push_back({{"stage", r.stage},
                          {"cleared", r.cleared},
                          {"frames", r.frames},
                          {"deaths", r.deaths},
                          {"falls", r.falls},
                          {"continues", r.continues},
                          {"score", r.score},
                          {"gold", r.gold}});
    }
    return {{"stages", stages}};
}

std::vector<std::string> CXBotHost::Summary() const {
    std::vector<std::string> lines;
    for (const XBotStageResult& r : m_record.Stages()) lines.push_back(CXBotRecord::Summary(r));
    if (lines.empty()) lines.push_back("bot: no battle was played");
    return lines;
}

bool CXBotHost::WriteSheet() const {
    if (m_sheetFile.empty()) return true;
    int width = 0, height = 0;
    const std::vector<unsigned char> sheet = m_sheet.Compose(width, height);
    return pf::writePng(m_sheetFile, width, height, sheet);
}
