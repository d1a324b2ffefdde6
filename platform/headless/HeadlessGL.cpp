/*
 * Gives GLES2 code somewhere to draw without a window: a surfaceless EGL context whose frames land
 * in a texture behind a framebuffer object. The constructor fixes the size and runs create(); if a
 * step there fails, ok() stays false, makeCurrent() does nothing and readPixels() fills its buffer
 * with zeros. Otherwise a caller makes the context current, draws, then reads the pixels back.
 * Work still queued goes through glHandOver() before a context switch, a read or the teardown.
 */
#include "platform/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "platform/GlHandOver.h"
#include "platform/Log.h"

namespace pf {

struct HeadlessGL::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    int width = 0, height = 0;
    bool ok = false;

    bool create();
    void destroy();
};

bool HeadlessGL::Impl::create() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        pf::log("HeadlessGL: eglGetPlatformDisplayEXT is missing");
        return false;
    }
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        pf::log("HeadlessGL: no surfaceless EGL display (EGL error 0x%x)", eglGetError());
        display = EGL_NO_DISPLAY;
        return false;
    }
    // The surface type is spelled out because EGL's default asks for window support, which a
    // surfaceless display need not offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        pf::log("HeadlessGL: no GLES2 config (EGL error 0x%x)", eglGetError());
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        pf::log("HeadlessGL: cannot create a surfaceless GLES2 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    // Colour in a texture: RGBA8 renderbuffers need an extension in GLES2.
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        pf::log("HeadlessGL: framebuffer of %d x %d incomplete (0x%x)", width, height, status);
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

// Also cleans up after a create() that stopped halfway: handles still at their initial values are
// skipped. The context is made current first because GL deletes act on whichever context is
// current.
void HeadlessGL::Impl::destroy() {
    if (context != EGL_NO_CONTEXT) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        glHandOver();
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colour) glDeleteTextures(1, &colour);
        // A context that is still current would only be marked for deletion, so it is released
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    // The display stays initialised for the life of the process: terminating
    // it unloads the driver, and every reload leaks the driver's one-time setup.
}

HeadlessGL::HeadlessGL(int width, int height) : m_impl(std::make_unique<Impl>()) {
    m_impl->width = width > 0 ? width : 1;
    m_impl->height = height > 0 ? height : 1;
    m_impl->ok = m_impl->create();
}

HeadlessGL::~HeadlessGL() { m_impl->destroy(); }

bool HeadlessGL::ok() const { return m_impl->ok; }
int HeadlessGL::width() const { return m_impl->width; }
int HeadlessGL::height() const { return m_impl->height; }

void HeadlessGL::makeCurrent() {
    if (!m_impl->ok) return;
    glHandOver();  // queued quads belong to the context current until now
    eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_impl->context);
    // With no surface there is no default framebuffer to draw into, so this one has to be bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->framebuffer);
}

// Fills width * height * 4 bytes, top row first. The context must already be current, since only
// the framebuffer is bound here.
void HeadlessGL::readPixels(unsigned char* rgba) const {
    const size_t row = static_cast<size_t>(m_impl->width) * 4;
    if (!m_impl->ok) {
        std::memset(rgba, 0, row * m_impl->height);
        return;
    }
    std::vector<unsigned char> bottomUp(row * m_impl->height);
    glHandOver();
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->framebuffer);
    // Keeps rows free of padding: at width 3 a row is 12 bytes, which an alignment of 8 would
    // stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_impl->width, m_impl->height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL returns the bottom row first, so rows are flipped: at height 3, output row 0 comes from
    // row 2.
    for (int y = 0; y < m_impl->height; ++y)
        std::memcpy(rgba + row * y, bottomUp.data() + row * (m_impl->height - 1 - y), row);
}

}  // namespace pf
