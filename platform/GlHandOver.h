#pragma once

// The 2D renderer keeps quads queued and remembers the GL state it set
// between its own calls. Any other code that touches GL (texture uploads
// and deletions, framebuffer reads, the end of a frame) calls glHandOver()
// first: the queued quads are drawn with the textures they were queued with,
// and the renderer sets its state again on its next draw.
namespace pf {

using GlHandOverFn = void (*)();
// One owner at a time; nullptr removes it.
void setGlHandOver(GlHandOverFn fn);
void glHandOver();

}  // namespace pf
