#pragma once

// A GLES2 context with no window: EGL surfaceless (Mesa) rendering into an
// offscreen framebuffer of a chosen size. Used by the headless backend, by
// the renderer's tests and by the benchmarks.

#include <memory>

namespace pf {

class HeadlessGL {
public:
    // Creates the context and a width x height RGBA framebuffer and makes
    // both current. ok() is false (with one log line) when EGL fails.
    HeadlessGL(int width, int height);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    bool ok() const;
    int width() const;
    int height() const;
    void makeCurrent();
    // RGBA8 pixels, rows top to bottom (already flipped from GL's order).
    void readPixels(unsigned char* rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace pf
