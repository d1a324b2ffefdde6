// Whole game frames on headless GL: the title, the shop and a battle of each
// zone (stages 0, 10, 20, with their HUD), each with the renderer batching
// (1) and drawing quad by quad (0). One iteration is one frame, update and
// drawing, finished by GL; the counters are its quads and draw calls.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "desktop/HostApp.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "render/CXRenderPipeline.h"
#include "bench_view_app.h"

namespace {

constexpr unsigned kWarmFrames = 60;  // loading and the fade-in, not measured
constexpr int kFrames = 200;          // measured frames per benchmark (one game run)
constexpr long long kClock = 1700000000;

using benchapp::ViewApp;

void play(benchmark::State& state, pf::AppDelegate& app) {
    CXRenderPipeline::SetBatching(state.range(0) != 0);
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_BENCH_DATA_DIR;
    options.clock = kClock;
    options.afterFrame = [&](unsigned frame) {
        CXRenderPipeline::Finish();
        if (frame + 1 < kWarmFrames) return;
        if (frame + 1 == kWarmFrames) CXRenderPipeline::ResetStats();
        if (!state.KeepRunning()) pf::Director::get().end();
    };
    if (pf::runHeadless(app, options) != 0) state.SkipWithError("no headless game run");
    CXRenderPipeline::SetBatching(true);
    const XRenderStats& stats = CXRenderPipeline::Stats();
    state.counters["draw_calls"] = benchmark::Counter(stats.m_nDrawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(stats.m_nQuads, benchmark::Counter::kAvgIterations);
}

void BM_SceneBattle(benchmark::State& state) {
    XBattleStart start;
    start.m_iStage = static_cast<int>(state.range(1));
    HostApp app(start);
    play(state, app);
}

void BM_SceneShop(benchmark::State& state) {
    ViewApp app(CXViewEntry::ID_VIEW_SHOP);
    play(state, app);
}

void BM_SceneTitle(benchmark::State& state) {
    ViewApp app(CXViewEntry::ID_VIEW_TITLE);
    play(state, app);
}

BENCHMARK(BM_SceneBattle)
    ->ArgNames({"batching", "stage"})
    ->ArgsProduct({{0, 1}, {0, 10, 20}})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneShop)->ArgName("batching")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneTitle)->ArgName("batching")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
