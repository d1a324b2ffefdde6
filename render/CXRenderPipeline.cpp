#include "render/CXRenderPipeline.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXRenderDevice.h"

namespace {

constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribColour = 1;
constexpr GLuint kAttribTexCoord = 2;
constexpr GLsizei kStripVertices = 4;

// Positions arrive in design pixels, y up; u_toClip maps them onto the
// whole viewport (exact fit: both axes stretched independently).
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_toClip;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

struct XGLObjects {
    GLuint m_iProgram = 0;
    GLuint m_iWhite = 0;
    bool m_bFailed = false;  // a build failed: stay silent until ReleaseGL
};
XGLObjects g_gl;

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    pf::log("Error CXRenderPipeline: shader does not compile (%s)", info);
    glDeleteShader(shader);
    return 0;
}

GLuint buildProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColour, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        pf::log("Error CXRenderPipeline: program does not link (%s)", info);
        glDeleteProgram(program);
        return 0;
    }
    // Uniforms keep their values in the program: set the fixed ones once.
    glUseProgram(program);
    const PVRTVec2 design = CXRenderDevice::m_vScreenSize;
    glUniform4f(glGetUniformLocation(program, "u_toClip"), 2.0f / design.x, 2.0f / design.y, -1.0f, -1.0f);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return program;
}

GLuint buildWhite() {
    const unsigned char white[4] = {255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return name;
}

}  // namespace

XRenderStats CXRenderPipeline::ms_XStats;
XClipBox CXRenderPipeline::ms_XClip;

bool CXRenderPipeline::Ready() {
    if (g_gl.m_iProgram) return true;
    if (g_gl.m_bFailed) return false;
    // With no context current every GL call does nothing and a build would
    // "fail": that says nothing about the context made later, so nothing is
    // built and nothing is remembered until one is current.
    if (!glGetString(GL_VERSION)) return false;
    g_gl.m_iProgram = buildProgram();
    if (!g_gl.m_iProgram) {
        g_gl.m_bFailed = true;
        return false;
    }
    g_gl.m_iWhite = buildWhite();
    // Mirrored quads turn their winding round; nothing here is depth-sorted by GL.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    SetClip(ms_XClip);
    return true;
}

unsigned CXRenderPipeline::WhiteTexture() {
    return Ready() ? g_gl.m_iWhite : 0;
}

void CXRenderPipeline::Submit(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend) {
    if (!Ready()) return;
    // Other GL users (texture uploads) run between draws, so every draw
    // sets all the state it relies on.
    const pf::Director& director = pf::Director::get();
    glViewport(0, 0, director.frameWidth(), director.frameHeight());
    glUseProgram(g_gl.m_iProgram);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const unsigned char*>(strip);
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribColour);
    glEnableVertexAttribArray(kAttribTexCoord);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(XRenderVertex),
                          base + offsetof(XRenderVertex, x));
    glVertexAttribPointer(kAttribColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(XRenderVertex),
                          base + offsetof(XRenderVertex, r));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(XRenderVertex),
                          base + offsetof(XRenderVertex, u));
    glEnable(GL_BLEND);
    glBlendFunc(blend.m_iSrc, blend.m_iDst);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kStripVertices);
    ++ms_XStats.m_nDrawCalls;
    ++ms_XStats.m_nQuads;
}

void CXRenderPipeline::SetClip(const XClipBox& box) {
    ms_XClip = box;
    if (!g_gl.m_iProgram) return;  // applied when GL is set up
    if (box.m_bEnabled) {
        glScissor(box.m_iX, box.m_iY, box.m_iWidth, box.m_iHeight);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void CXRenderPipeline::Finish() {
    if (g_gl.m_iProgram) glFinish();
}

void CXRenderPipeline::ReleaseGL() {
    if (g_gl.m_iProgram) glDeleteProgram(g_gl.m_iProgram);
    if (g_gl.m_iWhite) glDeleteTextures(1, &g_gl.m_iWhite);
    g_gl = {};
    ms_XClip = {};
}
