// Draw calls against quads on every battle frame of a stage the bot plays
// (1,500 frames from the stage's start, the bot going on after a settled
// stage). The renderer's goal is at most one draw call for every ten quads
// on every battle frame; frames of few quads are where it is hardest.
// One iteration is one frame; the counters are those of the run's battle
// frames: how many, how many draw more calls than a tenth of their quads,
// the mean and the largest share of calls in quads, and the quads and calls
// of the frame with the largest share. Run one stage at a time, or several
// processes side by side:
//   seq 0 25 | xargs -P 4 -I{} rumbolax_bench --benchmark_filter='BattleDrawCalls/stage:{}/'
#include <benchmark/benchmark.h>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "desktop/CXBotHost.h"
#include "desktop/CXDeveloperStart.h"
#include "desktop/CXKeyControls.h"
#include "desktop/HostApp.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "render/CXRenderPipeline.h"

namespace {

constexpr int kFrames = 1500;  // frames per stage, loading included
constexpr long long kClock = 1700000000;
constexpr unsigned kSeed = 1;
constexpr double kCallsPerQuadGoal = 0.1;

struct XFrameShares {
    unsigned m_nFrames = 0;
    unsigned m_nOver = 0;  // frames over the goal
    double m_fSum = 0.0;
    double m_fWorst = 0.0;
    unsigned m_nWorstQuads = 0, m_nWorstCalls = 0;

    void add(unsigned quads, unsigned calls) {
        if (quads == 0) return;
        const double share = static_cast<double>(calls) / quads;
        ++m_nFrames;
        m_fSum += share;
        if (share > kCallsPerQuadGoal) ++m_nOver;
        if (share > m_fWorst) {
            m_fWorst = share;
            m_nWorstQuads = quads;
            m_nWorstCalls = calls;
        }
    }
};

void BM_BattleDrawCalls(benchmark::State& state) {
    XBattleStart start;
    start.m_iStage = static_cast<int>(state.range(0));
    HostApp app(start);
    CXBotHost bot("", std::nullopt, true);
    XFrameShares shares;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_BENCH_DATA_DIR;
    options.clock = kClock;
    options.seedSalt = kSeed;
    options.keyTouches = BattleKeyTouches;
    // A battle frame: the battle view running before and after it (not its loading screen).
    auto battleRunning = [] {
        const CXViewEntry* view = CXRenderEngine::m_pView;
        return view && view->m_iViewID == CXViewEntry::ID_VIEW_BATTLE && view->m_iState == CXViewEntry::ID_STATE_RUNNING;
    };
    bool runningBefore = false;
    options.liveInput = [&](unsigned frame) {
        runningBefore = battleRunning();
        return bot.Input(frame);
    };
    options.afterFrame = [&](unsigned frame) {
        bot.AfterFrame(frame);
        const XRenderStats stats = CXRenderPipeline::Stats();
        CXRenderPipeline::ResetStats();
        if (runningBefore && battleRunning()) shares.add(stats.m_nQuads, stats.m_nDrawCalls);
        if (!state.KeepRunning()) pf::Director::get().end();
    };
    CXRenderPipeline::ResetStats();
    if (pf::runHeadless(app, options) != 0) state.SkipWithError("no headless game run");
    state.counters["battle_frames"] = shares.m_nFrames;
    state.counters["over_a_tenth"] = shares.m_nOver;
    state.counters["calls_per_quad"] = shares.m_nFrames ? shares.m_fSum / shares.m_nFrames : 0.0;
    state.counters["worst"] = shares.m_fWorst;
    state.counters["worst_quads"] = shares.m_nWorstQuads;
    state.counters["worst_calls"] = shares.m_nWorstCalls;
}

BENCHMARK(BM_BattleDrawCalls)
    ->ArgName("stage")
    ->DenseRange(0, CXDeveloperStart::ID_STAGE_MAX)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
