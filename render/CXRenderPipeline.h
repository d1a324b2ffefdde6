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
    unsigned m_nDrawCalls = 0;
    unsigned m_nQuads = 0;
};

// The scissor box in frame pixels (GL's bottom-left origin).
struct XClipBox {
    bool m_bEnabled = false;
    int m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
};

// The one way quads reach GL: every draw of the 2D renderer goes through
// Submit, which owns the program, the blend pair, the bound texture and the
// scissor. Quads that share texture, blend pair and clip can therefore be
// merged here later without any caller changing.
class CXRenderPipeline {
public:
    // One quad as a triangle strip: bottom-left, bottom-right, top-left, top-right.
    static void Submit(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend);
    static void SetClip(const XClipBox& box);
    static const XClipBox& Clip() { return ms_XClip; }

    // A 1 x 1 white texture for solid rectangles; 0 when GL is not ready.
    static unsigned WhiteTexture();

    // Returns once GL has drawn everything submitted (benchmarks, captures).
    static void Finish();

    static const XRenderStats& Stats() { return ms_XStats; }
    static void ResetStats() { ms_XStats = {}; }

    // Frees the program and the white texture; call while the context that
    // made them is current, before it goes away. The next draw builds them
    // again in the context current then.
    static void ReleaseGL();

private:
    static bool Ready();

    static XRenderStats ms_XStats;
    static XClipBox ms_XClip;
};
