#include "render/CXRenderGL.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXRenderDevice.h"

namespace {

constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribColour = 1;
constexpr GLuint kAttribTexCoord = 2;
constexpr unsigned kVerticesPerQuad = 4;
constexpr unsigned kIndicesPerQuad = 6;
// 16-bit indices reach 65,536 vertices from the attribute pointers' base.
constexpr unsigned kQuadsPerWindow = 65536 / kVerticesPerQuad;
// The strip's two triangles in the strip's own vertex order (the second one
// as GL turns it), so each pixel gets the very same interpolation.
constexpr std::uint16_t kQuadIndices[kIndicesPerQuad] = {0, 1, 2, 2, 1, 3};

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

// For quads whose colour is opaque white at every corner, where the colour
// changes nothing: no colour to interpolate and multiply a pixel.
const char* const kPlainVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec4 u_toClip;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* const kPlainFragmentShader = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

struct XGLObjects {
    GLuint m_iProgram = 0;
    GLuint m_iPlain = 0;  // the program for plain runs
    GLuint m_iWhite = 0;
    GLuint m_iVertices = 0;
    GLuint m_iIndices = 0;
    float m_fVertexSnap = 0.0f;
    bool m_bFailed = false;  // a build failed: stay silent until Release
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

GLuint buildProgram(const char* vertexShader, const char* fragmentShader) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShader);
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

// Twice the rounding of the context's subpixel grid (half a step), so float
// error on top of it is covered too; a context that reports too few bits
// (GLES2 asks for at least 4) gets a quarter pixel.
float vertexSnap() {
    constexpr GLint kBitsMin = 4, kBitsMax = 16;
    constexpr float kCoarse = 0.25f;
    GLint bits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
    if (bits < kBitsMin) return kCoarse;
    return std::ldexp(1.0f, -static_cast<int>(std::min(bits, kBitsMax)));
}

// One index list for every draw: quad k of a window uses vertices 4k to 4k + 3.
GLuint buildIndices() {
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(kQuadsPerWindow) * kIndicesPerQuad);
    for (unsigned q = 0; q < kQuadsPerWindow; ++q)
        for (unsigned i = 0; i < kIndicesPerQuad; ++i)
            indices[q * kIndicesPerQuad + i] = static_cast<std::uint16_t>(q * kVerticesPerQuad + kQuadIndices[i]);
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof indices[0]), indices.data(),
                 GL_STATIC_DRAW);
    return name;
}

// Attribute pointers into the bound vertex buffer, from vertex `first` on.
void pointAttributes(unsigned first) {
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(XRenderVertex);
    auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(XRenderVertex), at(offsetof(XRenderVertex, x)));
    glVertexAttribPointer(kAttribColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(XRenderVertex),
                          at(offsetof(XRenderVertex, r)));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(XRenderVertex), at(offsetof(XRenderVertex, u)));
}

void applyClip(const XClipBox& box) {
    if (box.m_bEnabled) {
        glScissor(box.m_iX, box.m_iY, box.m_iWidth, box.m_iHeight);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// What this flush has set so far.
struct XStateSet {
    bool m_bPlain = false;  // the plain program is in use
    unsigned m_iTexture = 0;
    bool m_bTexture = false;
    bool m_bNearest = false;  // the bound texture was switched to nearest sampling
    bool m_bBlend = false;
    bool m_bBlendKnown = false;
    XBlendPair m_XBlend;
    bool m_bBlendPair = false;
    XClipBox m_XClip;
    bool m_bClip = false;
};

// Sampling of the bound texture (a texture's own state in GLES2).
void setFilter(bool nearest, XStateSet& set) {
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    set.m_bNearest = nearest;
}

void applyRun(const XRenderRun& run, XStateSet& set) {
    if (run.m_bPlain != set.m_bPlain) {
        glUseProgram(run.m_bPlain ? g_gl.m_iPlain : g_gl.m_iProgram);
        set.m_bPlain = run.m_bPlain;
    }
    if (!set.m_bTexture || set.m_iTexture != run.m_iTexture) {
        if (set.m_bNearest) setFilter(false, set);  // left as it was made
        glBindTexture(GL_TEXTURE_2D, run.m_iTexture);
        set.m_iTexture = run.m_iTexture;
        set.m_bTexture = true;
    }
    if (run.m_bNearest != set.m_bNearest) setFilter(run.m_bNearest, set);
    if (!set.m_bBlendKnown || set.m_bBlend != run.m_bBlend) {
        if (run.m_bBlend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        set.m_bBlend = run.m_bBlend;
        set.m_bBlendKnown = true;
    }
    if (run.m_bBlend && (!set.m_bBlendPair || !(set.m_XBlend == run.m_XBlend))) {
        glBlendFunc(run.m_XBlend.m_iSrc, run.m_XBlend.m_iDst);
        set.m_XBlend = run.m_XBlend;
        set.m_bBlendPair = true;
    }
    if (!set.m_bClip || !(set.m_XClip == run.m_XClip)) {
        applyClip(run.m_XClip);
        set.m_XClip = run.m_XClip;
        set.m_bClip = true;
    }
}

}  // namespace

namespace CXRenderGL {

bool Build() {
    if (g_gl.m_iProgram) return true;
    if (g_gl.m_bFailed) return false;
    // With no context current every GL call does nothing and a build would
    // "fail": that says nothing about the context made later, so nothing is
    // built and nothing is remembered until one is current.
    if (!glGetString(GL_VERSION)) return false;
    g_gl.m_iProgram = buildProgram(kVertexShader, kFragmentShader);
    g_gl.m_iPlain = g_gl.m_iProgram ? buildProgram(kPlainVertexShader, kPlainFragmentShader) : 0;
    if (!g_gl.m_iPlain) {
        if (g_gl.m_iProgram) glDeleteProgram(g_gl.m_iProgram);
        g_gl.m_iProgram = 0;
        g_gl.m_bFailed = true;
        return false;
    }
    g_gl.m_iWhite = buildWhite();
    g_gl.m_iIndices = buildIndices();
    glGenBuffers(1, &g_gl.m_iVertices);
    g_gl.m_fVertexSnap = vertexSnap();
    // Mirrored quads turn their winding round; nothing here is depth-sorted by GL.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return true;
}

bool Built() {
    return g_gl.m_iProgram != 0;
}

unsigned White() {
    return g_gl.m_iWhite;
}

float VertexSnap() {
    return g_gl.m_fVertexSnap;
}

unsigned Draw(const std::vector<XRenderVertex>& vertices, const std::vector<XRenderRun>& runs, const XClipBox& clip) {
    if (!g_gl.m_iProgram || runs.empty()) return 0;
    const pf::Director& director = pf::Director::get();
    glViewport(0, 0, director.frameWidth(), director.frameHeight());
    glUseProgram(g_gl.m_iProgram);
    glBindBuffer(GL_ARRAY_BUFFER, g_gl.m_iVertices);
    // A fresh store each flush: GL never waits for the previous one's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(XRenderVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gl.m_iIndices);
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribColour);
    glEnableVertexAttribArray(kAttribTexCoord);
    glActiveTexture(GL_TEXTURE0);
    unsigned window = 0;  // first quad the attribute pointers reach
    pointAttributes(0);

    XStateSet set;
    unsigned calls = 0;
    for (const XRenderRun& run : runs) {
        if (run.m_nQuads == 0) continue;  // hidden by what is drawn after it
        applyRun(run, set);
        for (unsigned first = run.m_iFirstQuad, left = run.m_nQuads; left > 0;) {
            if (first < window || first + 1 > window + kQuadsPerWindow) {
                window = first;
                pointAttributes(window * kVerticesPerQuad);
            }
            const unsigned n = std::min(left, window + kQuadsPerWindow - first);
            const std::size_t offset = static_cast<std::size_t>(first - window) * kIndicesPerQuad * sizeof(std::uint16_t);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * kIndicesPerQuad), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offset));
            ++calls;
            first += n;
            left -= n;
        }
    }
    if (set.m_bNearest) setFilter(false, set);
    // The frame loop clears between frames: the scissor is left as the
    // current clip, as if it had been applied when it was set.
    if (!(set.m_XClip == clip)) applyClip(clip);
    return calls;
}

void Release() {
    if (g_gl.m_iProgram) glDeleteProgram(g_gl.m_iProgram);
    if (g_gl.m_iPlain) glDeleteProgram(g_gl.m_iPlain);
    if (g_gl.m_iWhite) glDeleteTextures(1, &g_gl.m_iWhite);
    if (g_gl.m_iVertices) glDeleteBuffers(1, &g_gl.m_iVertices);
    if (g_gl.m_iIndices) glDeleteBuffers(1, &g_gl.m_iIndices);
    g_gl = {};
}

}  // namespace CXRenderGL
