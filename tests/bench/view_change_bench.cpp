// One view following another, with the texture cache keeping the images the
// next view loads again (keep:1) and deleting every texture of the view that
// ends at once (keep:0). The game runs headless from the first view; after it
// has settled it switches straight to the next one (no fade), and back
// unmeasured. One iteration is one switch: from the end of the last frame of
// the old view to the end of the frame in which the new one has loaded (its
// loading screen frame included). Counters per switch: the images read and
// decoded and their pixel megabytes, the images taken back, and the most
// texture pixel megabytes alive at once during it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "desktop/HostApp.h"
#include "net/CXGameServer.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/GlTextureCache.h"
#include "registry/CXDoors.h"
#include "bench_view_app.h"

namespace {

constexpr long long kClock = 1700000000;
constexpr unsigned kSettleFrames = 3;  // frames a view runs before it is left
constexpr double kMB = 1024.0 * 1024.0;

struct XChange {
    int from, to;
    int fromStage, toStage;  // the battle's stage on either side
};

constexpr int kShop = CXViewEntry::ID_VIEW_SHOP, kBattle = CXViewEntry::ID_VIEW_BATTLE;
constexpr XChange kChanges[] = {
    {CXViewEntry::ID_VIEW_TITLE, kShop, 0, 0},
    {kShop, kBattle, 0, 0},
    {kBattle, kShop, 0, 0},
    {kShop, kBattle, 0, 10},     // a battle of another zone than the last one
    {kBattle, kBattle, 0, 1},    // the next stage: the battle view again
};


// Leaves the running view for `id` on the next frame, without the fade.
void SwitchTo(int id, int stage) {
    if (CXGameServer* server = doors::GameServer()) server->m_iStage = stage;
    CXRenderEngine::m_pView->m_iViewID = id;
    CXRenderEngine::m_pView->m_bChangeView = 1;
}

void BM_ViewChange(benchmark::State& state) {
    const XChange& change = kChanges[state.range(0)];
    const bool keep = state.range(1) != 0;
    pf::GlTextureCache* cache = nullptr;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_BENCH_DATA_DIR;
    options.clock = kClock;
    options.frameWidth = 320;
    options.frameHeight = 180;
    options.configure = [&](pf::Services& services) {
        cache = dynamic_cast<pf::GlTextureCache*>(services.textures.get());
        if (cache) cache->setKeepImages(keep);
    };
    using Clock = std::chrono::steady_clock;
    Clock::time_point started;
    bool measuring = false, there = false;  // `there`: at the `to` side
    size_t decoded = 0, decodedBytes = 0, takenBack = 0, switches = 0;
    double peak = 0;
    options.afterFrame = [&](unsigned) {
        const CXViewEntry* view = CXRenderEngine::m_pView;
        // The developer start passes through the logo first.
        if (!view || !cache || view->m_iState != CXViewEntry::ID_STATE_RUNNING ||
            view->m_iViewID != (there ? change.to : change.from))
            return;
        if (measuring) {
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
            decoded += cache->decodedImages();
            decodedBytes += cache->decodedPixelBytes();
            takenBack += cache->takenBackImages();
            peak = std::max(peak, static_cast<double>(cache->pixelBytesPeak()));
            ++switches;
            measuring = false;
        }
        if (view->m_nTick < kSettleFrames) return;
        if (there) {
            there = false;
            SwitchTo(change.from, change.fromStage);
            return;
        }
        if (!state.KeepRunning()) {
            pf::Director::get().end();
            return;
        }
        // Counted from here: what this switch decodes and takes back.
        decoded -= cache->decodedImages();
        decodedBytes -= cache->decodedPixelBytes();
        takenBack -= cache->takenBackImages();
        cache->resetPixelBytesPeak();
        SwitchTo(change.to, change.toStage);
        there = true;
        measuring = true;
        started = Clock::now();
    };
    if (change.from == kBattle) {
        XBattleStart start;
        start.m_iStage = change.fromStage;
        HostApp app(start);
        pf::setLogSink([](const std::string&) {});
        if (pf::runHeadless(app, options) != 0) state.SkipWithError("no headless game run");
    } else {
        benchapp::ViewApp app(change.from);
        pf::setLogSink([](const std::string&) {});
        if (pf::runHeadless(app, options) != 0) state.SkipWithError("no headless game run");
    }
    pf::setLogSink(nullptr);
    if (switches == 0) return;
    const double n = static_cast<double>(switches);
    state.counters["decoded"] = static_cast<double>(decoded) / n;
    state.counters["decoded_MB"] = static_cast<double>(decodedBytes) / kMB / n;
    state.counters["taken_back"] = static_cast<double>(takenBack) / n;
    state.counters["textures_peak_MB"] = peak / kMB;
}

// change: 0 title to shop, 1 shop to battle, 2 battle to shop, 3 shop to a
// battle of stage 10, 4 battle to the next stage's battle.
BENCHMARK(BM_ViewChange)
    ->ArgNames({"change", "keep"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
