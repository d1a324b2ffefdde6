// The game's own heap against its textures. Every operator new of this
// executable is counted (live bytes and their peak, bench_heap.h); the game
// then plays a battle headless in this process, with the bot, from the
// developer start to a little after the stage is settled, while the
// texture cache notes the pixel bytes (width x height x 4) of the textures
// alive at once. Decoded pictures waiting for their upload are heap, the
// uploaded ones are the GL driver's: the goal is a peak heap within 40 MB
// beyond the textures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/CXBotHost.h"
#include "desktop/CXKeyControls.h"
#include "desktop/HostApp.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/services/GlTextureCache.h"
#include "bench_heap.h"

namespace {

constexpr long long kClock = 1700000000;
constexpr unsigned kMaxFrames = 4000;  // the bot settles the first stage well before
constexpr double kMB = 1024.0 * 1024.0;

// Forwards to the installed cache; notes the pixel bytes of the live
// textures and their peak.
class CountedTextures : public pf::TextureCache {
public:
    explicit CountedTextures(std::unique_ptr<pf::TextureCache> inner) : m_inner(std::move(inner)) {}
    long long peak = 0;
    long long uploaded = 0;

    pf::Texture* addImage(const std::string& file) override { return Note(m_inner->addImage(file)); }
    void prefetch(const std::vector<std::string>& files, const std::vector<std::string>& lasting = {}) override {
        m_inner->prefetch(files, lasting);
    }
    pf::Texture* addBitmap(const std::string& key, const pf::Bitmap& b) override {
        return Note(m_inner->addBitmap(key, b));
    }
    pf::Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override {
        return Note(m_inner->addImageData(key, bytes));
    }
    void removeTexture(pf::Texture* t) override {
        Forget(t);
        m_inner->removeTexture(t);
    }
    void removeAll() override {
        m_bytes.clear();
        m_live = 0;
        m_inner->removeAll();
    }
    // Textures set aside over a view change stay alive until dropped: the
    // engine's GL cache counts those itself.
    void keepRemovedImages() override { m_inner->keepRemovedImages(); }
    void dropKeptImages() override {
        NoteKept();
        m_inner->dropKeptImages();
    }
    void forgetKeptImages() override {
        NoteKept();
        m_inner->forgetKeptImages();
    }

private:
    void NoteKept() {
        if (const auto* gl = dynamic_cast<const pf::GlTextureCache*>(m_inner.get()))
            peak = std::max(peak, static_cast<long long>(gl->pixelBytesPeak()));
    }
    pf::Texture* Note(pf::Texture* t) {
        if (!t) return t;
        const long long bytes = 4LL * t->width * t->height;
        long long& known = m_bytes[t];
        if (known == bytes) return t;
        uploaded += bytes - known;
        m_live += bytes - known;
        known = bytes;
        peak = std::max(peak, m_live);
        return t;
    }
    void Forget(pf::Texture* t) {
        auto found = m_bytes.find(t);
        if (found == m_bytes.end()) return;
        m_live -= found->second;
        m_bytes.erase(found);
    }

    std::unique_ptr<pf::TextureCache> m_inner;
    std::map<pf::Texture*, long long> m_bytes;
    long long m_live = 0;
};

void BM_BattleHeapPeak(benchmark::State& state) {
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "rumbolax-heap-bench";
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(saves, ec);
        pf::setLogSink([](const std::string&) {});
        CountedTextures* textures = nullptr;
        long long texturePeak = 0;
        CXBotHost bot("", kMaxFrames);
        pf::RunOptions run;
        run.dataDir = RUMBOLAX_BENCH_DATA_DIR;
        run.saveDir = saves.string();
        run.frameWidth = 320;
        run.frameHeight = 180;
        run.maxFrames = kMaxFrames;
        run.clock = kClock;
        run.seedSalt = 7;
        run.decodeThreads = static_cast<unsigned>(state.range(0));
        run.keyTouches = BattleKeyTouches;
        run.liveInput = [&bot](unsigned frame) { return bot.Input(frame); };
        unsigned frames = 0;
        run.afterFrame = [&](unsigned frame) {
            bot.AfterFrame(frame);
            frames = frame + 1;
            if (textures) texturePeak = textures->peak;
        };
        run.configure = [&textures](pf::Services& services) {
            auto counted = std::make_unique<CountedTextures>(std::move(services.textures));
            textures = counted.get();
            services.textures = std::move(counted);
        };
        const long long before = benchheap::LiveBytes();
        benchheap::ResetPeak();
        HostApp app(XBattleStart{});
        pf::runHeadless(app, run);
        const long long peak = benchheap::PeakBytes() - before;
        pf::setLogSink(nullptr);
        state.counters["frames"] = frames;
        state.counters["heap_peak_MB"] = static_cast<double>(peak) / kMB;
        state.counters["textures_MB"] = static_cast<double>(texturePeak) / kMB;
        state.counters["heap_over_textures_MB"] = static_cast<double>(peak - texturePeak) / kMB;
        state.counters["heap_left_MB"] = static_cast<double>(benchheap::LiveBytes() - before) / kMB;
        std::filesystem::remove_all(saves, ec);
    }
}

// 0: decode threads sized by the machine; 1: a single worker.
BENCHMARK(BM_BattleHeapPeak)->ArgName("threads")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
