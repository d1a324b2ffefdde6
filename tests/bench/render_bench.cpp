// A 2D frame on headless GL: sprite-definition quads and bitmap-font glyphs,
// with the draw calls and quads each frame submits.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/HeadlessGL.h"
#include "platform/services/GlTextureCache.h"
#include "render/CXRender2D.h"
#include "render/CXRenderPipeline.h"
#include "render/CXSprite.h"
#include "render/CXSystemInitial.h"
#include "../render_support.h"

namespace {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr int kModulesPerFrame = 4;
constexpr int kSpriteDraws = 250;  // x 4 modules = 1,000 quads
// 50 strings of 20 glyphs ask for 1,000 glyphs, the same number as the sprite quads.
constexpr int kStrings = 50;
constexpr const char* kText = "Score:1,234,567,890!";  // 20 glyphs
// 26 columns by 3 rows, the grid that definition() steps through when it cuts cells from the
// sheet.
constexpr int kGlyphCells = 78;

using Files = rtest::MemoryFiles;

// Every packaged image is one opaque 1024 x 128 sheet.
class Images : public pf::TextureCache {
public:
    explicit Images(pf::FileSystem& files) : m_gl(files) {
        m_sheet.width = 1024;
        m_sheet.height = 128;
        // The cast comes first so the product is taken in size_t: 1024 x 128 x 4 = 524,288 bytes,
        // each 200, alpha included.
        m_sheet.rgba.assign(static_cast<size_t>(m_sheet.width) * m_sheet.height * 4, 200);
    }
    // The file name serves as the key and nothing is read or decoded, so image decoding stays out
    // of the set-up.
    pf::Texture* addImage(const std::string& file) override { return m_gl.addBitmap(file, m_sheet); }
    pf::Texture* addBitmap(const std::string& key, const pf::Bitmap& b) override { return m_gl.addBitmap(key, b); }
    void removeTexture(pf::Texture* t) override { m_gl.removeTexture(t); }
    void removeAll() override { m_gl.removeAll(); }

private:
    pf::GlTextureCache m_gl;
    pf::Bitmap m_sheet;
};

// Low byte first. The cast to unsigned makes the shifts work on the two's complement bits, so -42
// goes out as D6 FF FF FF.
void put(std::vector<unsigned char>& out, int v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
}

void pad(std::vector<unsigned char>& out, int n) {
    out.insert(out.end(), static_cast<size_t>(n), 0);
}

// `animations` animations of one frame of `modules` 38 x 42 modules side by side.
std::vector<unsigned char> definition(int animations, int modules) {
    // The padding places each number at its fixed offset: the header is 20 bytes, with the
    // animation count at 1 and the percentage at 13. At 100 percent lengths are stored as plain
    // pixels.
    std::vector<unsigned char> out;
    pad(out, 1);
    put(out, animations);
    pad(out, 8);
    put(out, 100);
    pad(out, 3);
    for (int a = 0; a < animations; ++a) {
        // A 48-byte animation header with its frame count, 1, at offset 16. The frame record
        // follows: 16 bytes of padding and 15 numbers make 76, and the third and fourth numbers
        // are the module range, 0 to `modules`.
        pad(out, 16);
        put(out, 1);
        pad(out, 28);
        pad(out, 16);
        for (int v : {0, -42, 0, modules, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) put(out, v);
        for (int m = 0; m < modules; ++m) {
            // Cells wrap after 26 columns and again after 3 rows, so the source stays inside the
            // sheet. Cell 77 gives left 25 x 38 = 950 and top 2 x 42 = 84, ending at 988 x 126
            // within 1024 x 128.
            const int left = ((a + m) % 26) * 38, top = ((a + m) / 26 % 3) * 42;
            for (int v : {left, top, left + 38, top + 42, m * 40, 0, 0, 0, 0, 0, 0}) put(out, v);
            // Eleven numbers take 44 bytes; 20 more reach the scale field at 64, and the last 8
            // complete the 76-byte module record.
            pad(out, 20);
            put(out, 0);
            pad(out, 8);
        }
    }
    // The trailers come after all the animations, 24 bytes for each, with a frame delay of 1 at
    // offset 20.
    for (int a = 0; a < animations; ++a) {
        pad(out, 20);
        put(out, 1);
    }
    return out;
}

class Frame {
public:
    Frame() : m_gl(kFrameW, kFrameH) {
        pf::Director& director = pf::Director::get();
        director.setFrameSize(kFrameW, kFrameH);
        auto files = std::make_unique<Files>();
        files->files["bench_sprite.sdf"] = definition(1, kModulesPerFrame);
        files->files["ui_font01.sdf"] = definition(kGlyphCells, 1);
        // The services take ownership on the next line; the raw pointer stays valid because the
        // move hands over the pointer, not the object.
        m_files = files.get();
        director.services().files = std::move(files);
        director.services().textures = std::make_unique<Images>(*m_files);
        m_sprite = std::make_unique<CXSprite>();
        m_sprite->Load("bench_sprite", 0, nullptr);
        m_sprite->MakeAppendSdf(1);
        m_initial = std::make_unique<CXSystemInitial>();
    }
    // The sprite and text objects go first, then the pipeline's GL state, then the services with
    // their texture cache. The GL context outlives them all, since members are destroyed only
    // after this body has run.
    ~Frame() {
        m_initial.reset();
        m_sprite.reset();
        CXRenderPipeline::ReleaseGL();
        pf::Director::get().services() = pf::Services{};
    }
    bool ok() const { return m_gl.ok(); }

    void Sprites() {
        _tVXSPRITE* sprite = m_sprite->GetAppendSDF(0);
        // 25 columns and 10 rows, from (40, 60) to (1192, 654). Flip, blend and angle vary with i,
        // so neighbouring draws differ; the blend runs 0, 2, 2 and repeats.
        for (int i = 0; i < kSpriteDraws; ++i) {
            XRenderDESC desc{};
            desc.m_iFlip = i & 1;
            desc.m_iBlend = i % 3 == 0 ? 0 : 2;
            desc.m_vColor = PVRTVec4(255, 200, 100, 255);
            const PVRTVec3 pos(static_cast<float>(40 + (i % 25) * 48), static_cast<float>(60 + (i / 25) * 66),
                               0.0f);
            CXRender2D::DrawSpriteSDF(sprite, pos, PVRTVec3(0, 0, static_cast<float>(i % 7) * 5.0f),
                                      PVRTVec3(1, 1, 1), &desc);
        }
    }
    void Glyphs() {
        // Two columns at x 20 and 660, in 25 rows 27 pixels apart, the last at y 668.
        for (int i = 0; i < kStrings; ++i) {
            const PVRTVec2 pos(static_cast<float>(20 + (i % 2) * 640), static_cast<float>(20 + (i / 2) * 27));
            const PVRTVec3 colour = i % 2 ? PVRTVec3(255, 255, 255) : PVRTVec3(255, 220, 0);
            m_initial->DrawString(i % 5, kText, pos, 60, colour, TextHAlignment::LEFT, TextVAlignment::TOP, nullptr);
        }
    }

private:
    // Declared first so that the context exists before the other members and is destroyed after
    // them.
    pf::HeadlessGL m_gl;
    Files* m_files = nullptr;
    std::unique_ptr<CXSprite> m_sprite;
    std::unique_ptr<CXSystemInitial> m_initial;
};

void run(benchmark::State& state, bool sprites, bool glyphs) {
    Frame frame;
    if (!frame.ok()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // Clears whatever the set-up counted, so the totals cover only the frames of the loop below.
    CXRenderPipeline::ResetStats();
    for (auto _ : state) {
        CXRender2D::DrawRect(0, 0, 1280, 720, PVRTVec4(0.1f, 0.1f, 0.2f, 1.0f), nullptr);
        if (sprites) frame.Sprites();
        if (glyphs) frame.Glyphs();
        // Ends each frame inside the timed loop, so its cost is part of the measurement.
        CXRenderPipeline::Finish();
    }
    const XRenderStats& stats = CXRenderPipeline::Stats();
    // The totals run over all iterations; kAvgIterations divides them to report figures per frame.
    state.counters["draw_calls"] = benchmark::Counter(stats.m_nDrawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(stats.m_nQuads, benchmark::Counter::kAvgIterations);
}

void BM_FrameSpritesAndGlyphs(benchmark::State& state) {
    run(state, true, true);
}
void BM_FrameSpritesOnly(benchmark::State& state) {
    run(state, true, false);
}
void BM_FrameGlyphsOnly(benchmark::State& state) {
    run(state, false, true);
}

BENCHMARK(BM_FrameSpritesAndGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSpritesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGlyphsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
