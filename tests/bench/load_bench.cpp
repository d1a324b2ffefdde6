// Loading a battle against decoding its images. The decode benchmark reads
// every image file a battle loads and times only their decoding, one after
// the other on one thread; the load benchmark times the whole load of the
// same battle as the game does it (view set-up, parameters, sprites with
// their definitions and GL uploads, the stage's objects) with the texture
// cache's decode threads, sized by the machine. The goal: the whole load
// takes no longer than the one-thread decode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CXSystemsGames.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/HeadlessGL.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/Recording.h"
#include "registry/CXDoors.h"
#include "ui/CXViewBattle.h"

namespace {

constexpr long long kClock = 1700000000;  // Unix seconds
constexpr int kBenchStage = 0;

// The engine's GL cache, noting the image files asked for.
class NotedTextures : public pf::TextureCache {
public:
    NotedTextures(pf::FileSystem& files, unsigned threads) : m_gl(files, threads) {}
    std::set<std::string> images;
    unsigned threads() const { return m_gl.decodeThreads(); }
    pf::Texture* addImage(const std::string& file) override {
        images.insert(file);
        return m_gl.addImage(file);
    }
    void prefetch(const std::vector<std::string>& files, const std::vector<std::string>& lasting = {}) override {
        m_gl.prefetch(files, lasting);
    }
    pf::Texture* addBitmap(const std::string& key, const pf::Bitmap& b) override { return m_gl.addBitmap(key, b); }
    void removeTexture(pf::Texture* t) override { m_gl.removeTexture(t); }
    void removeAll() override { m_gl.removeAll(); }
    void keepRemovedImages() override { m_gl.keepRemovedImages(); }
    void dropKeptImages() override { m_gl.dropKeptImages(); }
    void forgetKeptImages() override { m_gl.forgetKeptImages(); }

private:
    pf::GlTextureCache m_gl;
};

class BattleLoad {
public:
    explicit BattleLoad(unsigned threads)
        : m_gl(64, 64), m_saves(std::filesystem::temp_directory_path() / "rumbolax-load-bench") {
        pf::setLogSink([](const std::string&) {});
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<pf::DirFileSystem>(RUMBOLAX_BENCH_DATA_DIR, m_saves.string());
        auto textures = std::make_unique<NotedTextures>(*services.files, threads);
        m_textures = textures.get();
        services.textures = std::move(textures);
        services.audio = std::make_unique<pf::RecordingAudio>();
        services.clock = std::make_unique<pf::TestClock>(kClock);
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::FileIO);
        doors::GameServer()->m_iStage = kBenchStage;
    }
    ~BattleLoad() {
        delete m_games;
        pf::Director::get().reset();
        pf::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_saves, ec);
    }
    BattleLoad(const BattleLoad&) = delete;
    BattleLoad& operator=(const BattleLoad&) = delete;

    // The view's loading step as the second loading frame runs it.
    CXViewBattle* Load() {
        auto* view = new CXViewBattle();
        view->Initialize();
        view->OnLoadParams();
        view->OnLoadTexture();
        view->OnLoadObjects();
        return view;
    }
    static void Unload(CXViewBattle* view) {
        view->Release();
        delete view;
    }
    bool ok() const { return m_gl.ok(); }
    const std::set<std::string>& Images() const { return m_textures->images; }
    unsigned Threads() const { return m_textures->threads(); }
    pf::FileSystem& Files() { return *pf::Director::get().services().files; }

private:
    pf::HeadlessGL m_gl;
    std::filesystem::path m_saves;
    NotedTextures* m_textures = nullptr;
    CXSystemsGames* m_games = nullptr;
};

void BM_BattleImagesDecodeOneThread(benchmark::State& state) {
    BattleLoad battle(1);
    if (!battle.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    BattleLoad::Unload(battle.Load());
    std::vector<std::vector<unsigned char>> files;
    size_t bytes = 0;
    for (const std::string& image : battle.Images()) {
        files.emplace_back();
        battle.Files().readFile(image, files.back());
        bytes += files.back().size();
    }
    size_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const auto& file : files) {
            pf::Bitmap bitmap;
            pf::GlTextureCache::decode(file, "bench", bitmap);
            pixels += static_cast<size_t>(bitmap.width) * bitmap.height;
            benchmark::DoNotOptimize(bitmap.rgba.data());
        }
    }
    state.counters["images"] = static_cast<double>(files.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}

void BM_BattleLoad(benchmark::State& state) {
    BattleLoad battle(static_cast<unsigned>(state.range(0)));
    if (!battle.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        CXViewBattle* view = battle.Load();
        state.PauseTiming();
        BattleLoad::Unload(view);
        state.ResumeTiming();
    }
    state.counters["images"] = static_cast<double>(battle.Images().size());
    state.counters["threads"] = battle.Threads();
}

BENCHMARK(BM_BattleImagesDecodeOneThread)->Unit(benchmark::kMillisecond);
// 0: decode threads sized by the machine; 1: a single worker.
BENCHMARK(BM_BattleLoad)->ArgName("threads")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
