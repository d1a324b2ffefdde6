#include <cstdio>
#include <cstdlib>
#include "desktop/CXBotHost.h"

#include "platform/Director.h"
#include "platform/Log.h"

std::vector<pf::ScriptEvent> CXBotHost::Input(unsigned frame) {
    FillBotView(m_view, static_cast<int>(frame));
    m_record.Observe(m_view);
    if (getenv("BOTDBG") && frame % 50 == 0) {
        fprintf(stderr, "F%u hero %.0f,%.0f m%d hp%.0f up%.0f dn%.0f\n", frame, m_view.hero.x, m_view.hero.y, m_view.hero.motion, m_view.hero.hp, m_view.hero.jumpUp, m_view.hero.jumpDown);
        for (auto& e : m_view.enemies) fprintf(stderr, "  enemy %.0f,%.0f %.0fx%.0f hp%.1f v%.1f\n", e.rect.left, e.rect.top, e.rect.width, e.rect.height, e.hp, e.rect.vx);
        for (auto& b : m_view.boxes) fprintf(stderr, "  box %d k%d %.0f,%.0f %.0fx%.0f\n", b.id, (int)b.kind, b.rect.left, b.rect.top, b.rect.width, b.rect.height);
    }
    return m_brain.Decide(m_view);
}

void CXBotHost::AfterFrame(unsigned frame) {
    if (m_record.Settled() && !m_settledAt) m_settledAt = frame;
    const bool last = (m_settledAt && frame >= *m_settledAt + kEndDelay) || (m_maxFrames && frame + 1 >= *m_maxFrames);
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
