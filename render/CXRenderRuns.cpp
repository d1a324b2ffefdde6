#include "render/CXRenderRuns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace CXRenderRuns {

namespace {

constexpr std::size_t kVerticesPerQuad = 4;
constexpr float kFar = 1.0e6f;  // frame pixels; beyond this a quad is not reasoned about
// Pairs of quads a segment may compare before it is left in its order.
constexpr std::size_t kPairChecksMax = 1 << 16;
// Runs a quad may look back past for one it can join, and the quads it may
// compare with on the way.
constexpr std::size_t kLookBackRuns = 4;
constexpr std::size_t kPassedQuadsMax = 256;

// Frame pixels [x0, x1] x [y0, y1] (inclusive) a quad may touch: every pixel
// whose centre lies within `snap` of its bounds, inside the frame and its clip.
struct XReach {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool m_bKnown = false;  // false: NaN or far off, meets everything
};

// Frame pixels the quads are drawn to: no quad touches a pixel outside.
struct XFrame {
    float kx, ky, snap;
    int width, height;
};

XReach reach(const XRenderVertex* quad, const XClipBox& clip, const XFrame& frame) {
    const float kx = frame.kx, ky = frame.ky, snap = frame.snap;
    float left = quad[0].x * kx, right = left, bottom = quad[0].y * ky, top = bottom;
    for (std::size_t i = 1; i < kVerticesPerQuad; ++i) {
        left = std::min(left, quad[i].x * kx);
        right = std::max(right, quad[i].x * kx);
        bottom = std::min(bottom, quad[i].y * ky);
        top = std::max(top, quad[i].y * ky);
    }
    if (!(left > -kFar && bottom > -kFar && right < kFar && top < kFar)) return {};
    XReach r{static_cast<int>(std::ceil(left - snap - 0.5f)), static_cast<int>(std::ceil(bottom - snap - 0.5f)),
             static_cast<int>(std::floor(right + snap - 0.5f)), static_cast<int>(std::floor(top + snap - 0.5f)), true};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, frame.width - 1);
    r.y1 = std::min(r.y1, frame.height - 1);
    if (clip.m_bEnabled) {
        r.x0 = std::max(r.x0, clip.m_iX);
        r.y0 = std::max(r.y0, clip.m_iY);
        r.x1 = std::min(r.x1, clip.m_iX + clip.m_iWidth - 1);
        r.y1 = std::min(r.y1, clip.m_iY + clip.m_iHeight - 1);
    }
    return r;
}

bool meet(const XReach& a, const XReach& b) {
    if (!a.m_bKnown || !b.m_bKnown) return true;
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool sameSegment(const XQueuedQuad& a, const XQueuedQuad& b) {
    return a.m_iTexture == b.m_iTexture && a.m_XBlend == b.m_XBlend && a.m_XClip == b.m_XClip;
}

// Whether quads [first, end) may go overwriting ones first: no overwriting
// quad may meet a blending one queued before it.
bool mayPartition(const std::vector<XRenderVertex>& vertices, const std::vector<XQueuedQuad>& quads, std::size_t first,
                  std::size_t end, const XFrame& frame) {
    std::vector<XReach> blending;
    std::size_t checks = 0;
    bool moves = false;  // some overwriting quad comes after a blending one
    for (std::size_t q = first; q < end; ++q) {
        const XReach r = reach(&vertices[q * kVerticesPerQuad], quads[q].m_XClip, frame);
        if (!quads[q].m_bOverwrites) {
            blending.push_back(r);
            continue;
        }
        if (blending.empty()) continue;
        moves = true;
        checks += blending.size();
        if (checks > kPairChecksMax) return false;
        if (std::any_of(blending.begin(), blending.end(), [&r](const XReach& b) { return meet(r, b); })) return false;
    }
    return moves;
}

// Whether every pixel the quad may touch lies inside the clip box.
bool inside(const XReach& r, const XClipBox& clip) {
    if (!clip.m_bEnabled) return true;
    if (r.m_bKnown && (r.x0 > r.x1 || r.y0 > r.y1)) return true;  // touches none
    return r.m_bKnown && r.x0 >= clip.m_iX && r.y0 >= clip.m_iY && r.x1 < clip.m_iX + clip.m_iWidth &&
           r.y1 < clip.m_iY + clip.m_iHeight;
}

// Whether the quad (as a run of its own) can join the last run; an opaque
// quad may join a blended run of the same texture and pair (blending it is
// always right), a pixel-exact one a bilinear run (so is bilinear sampling),
// and a white one a tinted run, which keeps runs long. Clips may differ when
// the quad lies wholly inside both (`unclipped`: its reach with no clip):
// either scissor then cuts none of its pixels.
bool joins(const XRenderRun& last, const XRenderRun& quad, const XReach& unclipped) {
    if (last.m_iTexture != quad.m_iTexture || !(last.m_XBlend == quad.m_XBlend)) return false;
    if (!(last.m_XClip == quad.m_XClip) && !(inside(unclipped, last.m_XClip) && inside(unclipped, quad.m_XClip)))
        return false;
    return (last.m_bBlend || !quad.m_bBlend) && (!last.m_bNearest || quad.m_bNearest) &&
           (!last.m_bPlain || quad.m_bPlain);
}

}  // namespace

std::vector<XRenderRun> Build(std::vector<XRenderVertex>& vertices, std::vector<XQueuedQuad>& quads, float kx, float ky,
                              float snap, int frameWidth, int frameHeight) {
    const XFrame frame{kx, ky, snap, frameWidth, frameHeight};
    // The order the quads are gathered in: overwriting ones of a segment first where they may go first.
    std::vector<std::size_t> order(quads.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t first = 0, end = 0; first < quads.size(); first = end) {
        for (end = first + 1; end < quads.size() && sameSegment(quads[first], quads[end]);) ++end;
        if (mayPartition(vertices, quads, first, end, frame))
            std::stable_partition(order.begin() + static_cast<std::ptrdiff_t>(first),
                                  order.begin() + static_cast<std::ptrdiff_t>(end),
                                  [&quads](std::size_t i) { return quads[i].m_bOverwrites; });
    }
    // Runs as lists of quads first: a quad may join a run a few runs back.
    struct XGathered {
        XRenderRun m_XRun;
        std::vector<std::size_t> m_vQuads;
        std::vector<XReach> m_vReach;
    };
    std::vector<XGathered> gathered;
    for (const std::size_t i : order) {
        const XQueuedQuad& q = quads[i];
        const XRenderRun own{q.m_iTexture, !q.m_bOverwrites, q.m_bNearest, q.m_bPlain, q.m_XBlend, q.m_XClip, 0, 1};
        const XReach r = reach(&vertices[i * kVerticesPerQuad], q.m_XClip, frame);
        const XReach unclipped = reach(&vertices[i * kVerticesPerQuad], XClipBox{}, frame);
        XGathered* into = nullptr;
        std::size_t checks = 0;
        for (std::size_t back = 0; back <= kLookBackRuns && back < gathered.size(); ++back) {
            XGathered& run = gathered[gathered.size() - 1 - back];
            if (joins(run.m_XRun, own, unclipped)) {
                into = &run;
                break;
            }
            // Going further back passes this run's quads: only if the quad shares no pixel with them.
            checks += run.m_vReach.size();
            if (checks > kPassedQuadsMax ||
                std::any_of(run.m_vReach.begin(), run.m_vReach.end(), [&r](const XReach& p) { return meet(r, p); }))
                break;
        }
        if (!into) into = &gathered.emplace_back(XGathered{own, {}, {}});
        into->m_vQuads.push_back(i);
        into->m_vReach.push_back(r);
    }
    // Quads and vertices in run order.
    std::vector<XRenderVertex> v;
    std::vector<XQueuedQuad> q;
    v.reserve(vertices.size());
    q.reserve(quads.size());
    std::vector<XRenderRun> runs;
    runs.reserve(gathered.size());
    for (XGathered& g : gathered) {
        g.m_XRun.m_iFirstQuad = static_cast<unsigned>(q.size());
        g.m_XRun.m_nQuads = static_cast<unsigned>(g.m_vQuads.size());
        for (std::size_t i : g.m_vQuads) {
            q.push_back(quads[i]);
            const auto from = vertices.begin() + static_cast<std::ptrdiff_t>(i * kVerticesPerQuad);
            v.insert(v.end(), from, from + kVerticesPerQuad);
        }
        runs.push_back(g.m_XRun);
    }
    vertices.swap(v);
    quads.swap(q);
    return runs;
}

}  // namespace CXRenderRuns
