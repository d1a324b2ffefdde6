#pragma once

#include <vector>

#include "render/CXRenderGL.h"

// Pixels an opaque quad later in the queue overwrites need not be drawn
// before it: whatever lands there first is replaced. Walking the queue from
// its end, each earlier run's scissor is narrowed to the rows that stay
// visible, or the run is emptied (m_nQuads 0) when nothing of it does.
namespace CXRenderOcclusion {

// `overwrites`: per quad, whether it replaces every pixel it covers (opaque
// texels and colour under an "over" pair). Frame size in pixels; `inside`:
// how far (frame pixels) inside a quad's edges a pixel centre must lie to be
// counted as overwritten (see CXRenderGL::VertexSnap). Returns the quads of
// the runs emptied.
unsigned HideCovered(const std::vector<XRenderVertex>& vertices, const std::vector<unsigned char>& overwrites,
                     std::vector<XRenderRun>& runs, int frameWidth, int frameHeight, float inside);

}  // namespace CXRenderOcclusion
