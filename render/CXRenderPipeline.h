#pragma once

#include "render/CXBlendMode.h"

// One vertex as the GPU gets it: engine coordinates (design pixels, y up),
// colour bytes, normalised texture coordinates.
struct XRenderVertex {
    float x = 0.0f, y = 0.0f;
    unsigned char r = 0, g = 0, b = 0, a = 0;
    float u = 0.0f, v = 0.0f;
};

// What the frames submitted since the last reset cost.
struct XRenderStats {
    unsigned m_nDrawCalls = 0;  // draw calls GL is given
    unsigned m_nQuads = 0;      // quads submitted, drawn or not
    unsigned m_nSkipped = 0;    // submitted quads that change no pixel, never sent to GL
    unsigned m_nOpaque = 0;     // quads drawn with blending off
    unsigned m_nNearest = 0;    // quads drawn with nearest sampling
};

// Frame rows (GL's, bottom up) of a tall quad by what its texels there are:
// rows below m_iBlankBelow or from m_iBlankFrom on change no pixel; of the
// others, rows below m_iOpaqueBelow or from m_iOpaqueFrom on are opaque.
// The defaults split nothing.
struct XQuadRows {
    static constexpr int kNone = 1 << 30;
    int m_iBlankBelow = -kNone, m_iBlankFrom = kNone;
    int m_iOpaqueBelow = -kNone, m_iOpaqueFrom = kNone;
    bool operator==(const XQuadRows&) const = default;
};

// What the caller knows of the texels a quad samples.
struct XQuadTexels {
    // Every texel the quad's texture coordinates can sample (bilinear
    // footprint included) has alpha 255.
    bool m_bOpaque = false;
    // One texel a frame pixel, the texel grid on the pixel grid (upright,
    // either mirror): every pixel centre falls on a texel centre, where
    // bilinear sampling reads that texel alone, so nearest sampling (far
    // cheaper on a software rasteriser) gives the very same pixels.
    bool m_bPixelExact = false;
    // The same as m_bOpaque per band of frame rows; each band then goes out
    // with the scissor narrowed to it, the quad's vertices unchanged (so
    // every pixel drawn is the very pixel the whole quad gives).
    XQuadRows m_XRows;
};

// The scissor box in frame pixels (GL's bottom-left origin).
struct XClipBox {
    bool m_bEnabled = false;
    int m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
    bool operator==(const XClipBox&) const = default;
};

// How a queued quad may be drawn, beside its texture and blend pair.
struct XQuadWays {
    bool m_bOpaque = false;        // every texel it reads is opaque
    bool m_bNearest = false;       // pixel-exact
    bool m_bCanOverwrite = false;  // opaque where its texels are, under its blend pair and colour
};

// The one way quads reach GL: every draw of the 2D renderer goes through
// Submit, which owns the program, the blend pair, the bound texture and the
// scissor.
//
// Quads are queued and drawn in submission order: consecutive quads with the
// same texture, blend pair and clip go out in one draw call when the queue is
// flushed (at the end of the frame, and whenever other code is about to touch
// GL, a texture upload included: see platform/GlHandOver.h). Quads that
// cannot change a pixel (outside the view or the clip, invisible under their
// blend pair, or wholly under an opaque quad queued after them) are dropped;
// quads whose texels and colour are fully opaque under an "over" blend pair
// are drawn with blending off, which writes the same pixels; pixel-exact
// quads are sampled nearest, which reads the same texels.
class CXRenderPipeline {
public:
    // One quad as a triangle strip: bottom-left, bottom-right, top-left,
    // top-right.
    static void Submit(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend,
                       const XQuadTexels& texels = {});
    // Applies to the quads submitted after it.
    static void SetClip(const XClipBox& box);
    static const XClipBox& Clip() { return ms_XClip; }

    // Off: every quad is drawn at once in its own draw call, blended as asked
    // and sampled bilinear, with all GL state set again (the reference the
    // batched path must match pixel for pixel). On by default.
    static void SetBatching(bool on);
    static bool Batching() { return ms_bBatching; }

    // A 1 x 1 white texture for solid rectangles; 0 when GL is not ready.
    static unsigned WhiteTexture();

    // Draws the queued quads now.
    static void Flush();
    // Returns once GL has drawn everything submitted (benchmarks, captures).
    static void Finish();

    // Both draw what is queued first, so the figures are those of GL.
    static const XRenderStats& Stats() {
        Flush();
        return ms_XStats;
    }
    static void ResetStats() {
        Flush();
        ms_XStats = {};
    }

    // Draws what is queued, then frees the program, the buffers and the white
    // texture; call while the context that made them is current, before it
    // goes away. The next draw builds them again in the context current then.
    static void ReleaseGL();

private:
    static bool Ready();
    static void queue(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend, bool blended, bool nearest,
                      const XClipBox& clip, unsigned layer = 0);
    // The quad once per band of `rows` under the current clip; false when no band draws anything.
    static bool queueBands(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend, const XQuadWays& ways,
                           const XQuadRows& rows);
    // The row cuts a tall quad is drawn with (see CXRenderPipeline.cpp).
    static XQuadRows layerRows(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend,
                               const XQuadWays& ways, const XQuadRows& own);

    static XRenderStats ms_XStats;
    static XClipBox ms_XClip;
    static bool ms_bBatching;
};
