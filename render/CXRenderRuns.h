#pragma once

#include <vector>

#include "render/CXRenderGL.h"

// Which queued quads go out together. Quads are queued one by one with what
// each may be drawn with; at the flush they are cut into runs, one draw call
// each (see CXRenderGL::Draw).
namespace CXRenderRuns {

// One queued quad: its draw state, and the cheaper ways it may be drawn.
struct XQueuedQuad {
    unsigned m_iTexture = 0;
    XBlendPair m_XBlend;
    XClipBox m_XClip;
    bool m_bOverwrites = false;  // replaces every pixel it covers: may be drawn unblended
    bool m_bNearest = false;     // pixel-exact: may be sampled nearest
    bool m_bPlain = false;       // opaque white: may leave its colour out
    // The tall quad this is a row band of (the same number for its every
    // band, counted from 1 since the last flush); 0: a quad drawn whole.
    unsigned m_iLayer = 0;
};

// Runs of the quads in order (4 vertices a quad in `vertices`). Where
// consecutive quads share texture, blend pair and clip, and none of the
// quads that overwrite could touch a pixel of an earlier one that blends,
// those that overwrite are moved ahead of the others (their vertices and
// entries with them), so they go out as one unblended run and the others as
// one blended run: the order of quads that share no pixel changes no pixel.
// Then a quad joins the run before it when it may be drawn as that run is
// (blended, bilinear, tinted are always right), or one of the few runs
// before that when it shares no pixel with any quad of the runs it passes
// (a HUD sheet drawn again after another one). A quad wholly inside its own
// clip and a run's may join that run whatever their clips. `kx`, `ky`: frame
// pixels a design pixel; `snap`: how far GL may move a vertex
// (CXRenderGL::VertexSnap); the frame's size in pixels.
std::vector<XRenderRun> Build(std::vector<XRenderVertex>& vertices, std::vector<XQueuedQuad>& quads, float kx, float ky,
                              float snap, int frameWidth, int frameHeight);

}  // namespace CXRenderRuns
