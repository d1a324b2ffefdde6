#pragma once

// A headless GL frame for the renderer's tests: packaged files in memory,
// test images uploaded through the engine's GL texture cache, pixels read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/HeadlessGL.h"
#include "platform/services/GlTextureCache.h"
#include "render/CXRender2D.h"
#include "render/CXRenderPipeline.h"
#include "render_support.h"

namespace rtest {

using Rgba = std::array<int, 4>;

// Straight-alpha pixels filled column band by column band.
struct Band {
    int fromX, toX;  // [fromX, toX)
    Rgba colour;
};

inline pf::Bitmap bandedBitmap(int w, int h, const std::vector<Band>& bands) {
    pf::Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (const Band& band : bands)
            for (int x = band.fromX; x < band.toX && x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    b.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(band.colour[c]);
    return b;
}

// Packaged images registered by the test; premultiplied like every packaged
// PNG, uploaded by the engine's cache.
class TestImages : public pf::TextureCache {
public:
    explicit TestImages(pf::FileSystem& files) : m_gl(files) {}
    std::map<std::string, pf::Bitmap> images;  // by file name ("x.png")
    pf::Texture* addImage(const std::string& file) override {
        auto found = images.find(file);
        if (found == images.end()) return nullptr;
        pf::Bitmap premultiplied = found->second;
        for (size_t i = 0; i < premultiplied.rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                premultiplied.rgba[i + c] =
                    static_cast<unsigned char>((premultiplied.rgba[i + c] * premultiplied.rgba[i + 3] + 127) / 255);
        return m_gl.addBitmap(file, premultiplied);
    }
    pf::Texture* addBitmap(const std::string& key, const pf::Bitmap& bitmap) override {
        return m_gl.addBitmap(key, bitmap);
    }
    void removeTexture(pf::Texture* texture) override { m_gl.removeTexture(texture); }
    void removeAll() override { m_gl.removeAll(); }
    size_t size() const { return m_gl.size(); }

private:
    pf::GlTextureCache m_gl;
};

class GLFrame : public ::testing::Test {
protected:
    explicit GLFrame(int w = 1280, int h = 720, std::unique_ptr<pf::TextRasterizer> text = nullptr)
        : m_gl(w, h), m_files(new MemoryFiles()), m_images(new TestImages(*m_files)),
          m_services(std::unique_ptr<pf::FileSystem>(m_files), std::unique_ptr<pf::TextureCache>(m_images),
                     std::move(text)) {
        pf::Director::get().setFrameSize(w, h);
        CXRenderPipeline::ResetStats();
    }
    ~GLFrame() override {
        CXRenderPipeline::ReleaseGL();
        pf::Director::get().setFrameSize(1280, 720);
    }
    void SetUp() override {
        if (!m_gl.ok()) GTEST_SKIP() << "no headless GL context";
    }

    // The whole frame in one opaque grey.
    void Clear(int grey) {
        const float g = static_cast<float>(grey) / 255.0f;
        CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(g, g, g, 1.0f), nullptr);
    }
    // Reads the frame; At() then looks pixels up (rows top to bottom).
    void Read() {
        m_pixels.resize(static_cast<size_t>(m_gl.width()) * m_gl.height() * 4);
        m_gl.readPixels(m_pixels.data());
    }
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * m_gl.width() + x) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
    }
    // Red, green and blue within `tolerance` of `want`.
    static bool Near(const Rgba& got, const Rgba& want, int tolerance = 2) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > tolerance) return false;
        return true;
    }

    pf::HeadlessGL m_gl;
    MemoryFiles* m_files;
    TestImages* m_images;
    ScopedServices m_services;
    std::vector<unsigned char> m_pixels;
};

}  // namespace rtest
