#pragma once

#include <vector>

#include "render/CXRenderPipeline.h"

// Consecutive queued quads drawn in one call: same texture, blending,
// sampling, program and clip.
struct XRenderRun {
    unsigned m_iTexture = 0;
    bool m_bBlend = true;  // off: the quads overwrite what is under them
    bool m_bNearest = false;  // nearest sampling; off: bilinear, as every texture is made
    bool m_bPlain = false;    // every quad opaque white: drawn by a program that leaves the colour out
    XBlendPair m_XBlend;   // meaningful while m_bBlend
    XClipBox m_XClip;
    unsigned m_iFirstQuad = 0;
    unsigned m_nQuads = 0;
};

// The GL side of the pipeline: the program, the white texture, the vertex
// and index buffers, and issuing runs. GLES2 only (no vertex array objects).
namespace CXRenderGL {

// Builds everything in the current context; false (logged once) when the
// program does not build.
bool Build();
bool Built();
unsigned White();
// How far (frame pixels) GL may move a vertex when it places it on its
// subpixel grid: a pixel centre further than this inside a quad's edge is
// drawn by the quad.
float VertexSnap();

// Draws `runs` (4 vertices a quad in `vertices`) in order. GL state is set
// once at the start, since other GL users may have changed it, then only
// when a run needs it changed; runs without quads are passed over; the
// scissor ends as `clip`, and every texture sampled nearest on the way is
// bilinear again. Returns the draw calls made.
unsigned Draw(const std::vector<XRenderVertex>& vertices, const std::vector<XRenderRun>& runs, const XClipBox& clip);

// Deletes what Build made; the next Build starts again.
void Release();

}  // namespace CXRenderGL
