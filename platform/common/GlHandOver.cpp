/*
 * Holds one replaceable callback and runs it on request; with none set, a request does nothing.
 */
#include "platform/GlHandOver.h"

namespace pf {

namespace {
GlHandOverFn g_handOver = nullptr;
}  // namespace

void setGlHandOver(GlHandOverFn fn) {
    g_handOver = fn;
}

void glHandOver() {
    if (g_handOver) g_handOver();
}

}  // namespace pf
