#include "render/CXRenderPipeline.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Director.h"
#include "platform/GlHandOver.h"
#include "render/CXRenderDevice.h"
#include "render/CXRenderGL.h"
#include "render/CXRenderOcclusion.h"
#include "render/CXRenderRuns.h"

namespace {

constexpr unsigned char kOpaqueByte = 255;
// A quad this far (frame pixels) outside the view or clip still goes to GL:
// only quads that cannot reach a pixel centre are dropped.
constexpr float kCullMarginPixels = 1.0f;
// Frame pixels a band of blank or opaque rows must have in view to be drawn
// apart: about what blending that many pixels costs against a draw call.
constexpr float kBandPixelsMin = 16384.0f;
// Quads a flush should have for each of its draw calls. Where it has fewer,
// opaque row bands are drawn blended with the soft rows beside them: a call
// fewer for each, for blending rows that were drawn unblended (and drawing
// what they hid). A frame of so few quads has the fill to spare.
constexpr unsigned kQuadsPerDrawCall = 10;

struct XQueue {
    std::vector<XRenderVertex> m_vVertices;
    std::vector<CXRenderRuns::XQueuedQuad> m_vQuads;
    unsigned m_nSubmitted = 0;  // quads submitted since the last flush, drawn or not
    unsigned m_nLayers = 0;     // tall quads cut into bands since then

    // Empty, its buffers kept for the next frame.
    void clear() {
        m_vVertices.clear();
        m_vQuads.clear();
        m_nSubmitted = m_nLayers = 0;
    }
};
XQueue g_queue;
// The queue as submitted, kept while a flush that may draw it another way
// makes runs of it in their order.
XQueue g_asSubmitted;

// The last tall quad cut into row bands: a layer drawn as copies side by
// side gives every copy the same rows, texture and clip.
struct XLastLayer {
    bool m_bValid = false;
    unsigned m_iTexture = 0;
    XBlendPair m_XBlend;
    XClipBox m_XClip;
    float m_fBottom = 0.0f, m_fTop = 0.0f, m_fBottomV = 0.0f, m_fTopV = 0.0f;
    XQuadRows m_XRows;
    // The quad itself, and the queued quads its bands are: [begin, end),
    // the end kQueueing while they are being queued.
    XRenderVertex m_XStrip[4];
    XQuadWays m_XWays;
    size_t m_nQueuedBegin = 0, m_nQueuedEnd = 0;
};
XLastLayer g_lastLayer;
constexpr size_t kQueueing = SIZE_MAX;

bool cutsAnything(const XQuadRows& rows) {
    return !(rows == XQuadRows{});
}

// Cuts that hold for both: the smaller blank and opaque row ranges.
XQuadRows bothRows(const XQuadRows& a, const XQuadRows& b) {
    XQuadRows r;
    r.m_iBlankBelow = std::min(a.m_iBlankBelow, b.m_iBlankBelow);
    r.m_iBlankFrom = std::max(a.m_iBlankFrom, b.m_iBlankFrom);
    r.m_iOpaqueBelow = std::min(a.m_iOpaqueBelow, b.m_iOpaqueBelow);
    r.m_iOpaqueFrom = std::max(a.m_iOpaqueFrom, b.m_iOpaqueFrom);
    return r;
}

// Source factor times a zero source adds nothing, and these destination
// factors keep the destination as it is when the source is zero.
bool keepsDestinationForZeroSource(XBlendPair blend) {
    const bool src = blend.m_iSrc == GL_ONE || blend.m_iSrc == GL_SRC_ALPHA || blend.m_iSrc == GL_SRC_COLOR;
    const bool dst = blend.m_iDst == GL_ONE_MINUS_SRC_ALPHA || blend.m_iDst == GL_ONE;
    return src && dst;
}

// True when drawing the quad leaves every pixel as it is: a zero colour (or
// a zero alpha under a source-alpha factor) blended over or added.
bool changesNothing(const XRenderVertex (&strip)[4], XBlendPair blend) {
    if (!keepsDestinationForZeroSource(blend)) return false;
    const bool alphaZero = std::all_of(std::begin(strip), std::end(strip), [](const XRenderVertex& v) { return v.a == 0; });
    if (alphaZero && blend.m_iSrc == GL_SRC_ALPHA) return true;
    return std::all_of(std::begin(strip), std::end(strip),
                       [](const XRenderVertex& v) { return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0; });
}

// True when the quad's bounding box misses the frame or the clip box.
bool outsideView(const XRenderVertex (&strip)[4], const XClipBox& clip) {
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / CXRenderDevice::m_vScreenSize.x;
    const float ky = static_cast<float>(director.frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    float left = strip[0].x, right = strip[0].x, bottom = strip[0].y, top = strip[0].y;
    for (const XRenderVertex& v : strip) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    // Frame pixels, y up like the scissor box.
    left *= kx;
    right *= kx;
    bottom *= ky;
    top *= ky;
    float viewL = 0.0f, viewB = 0.0f;
    float viewR = static_cast<float>(director.frameWidth()), viewT = static_cast<float>(director.frameHeight());
    if (clip.m_bEnabled) {
        if (clip.m_iWidth <= 0 || clip.m_iHeight <= 0) return true;
        viewL = std::max(viewL, static_cast<float>(clip.m_iX));
        viewB = std::max(viewB, static_cast<float>(clip.m_iY));
        viewR = std::min(viewR, static_cast<float>(clip.m_iX + clip.m_iWidth));
        viewT = std::min(viewT, static_cast<float>(clip.m_iY + clip.m_iHeight));
    }
    // Written so a NaN corner keeps the quad.
    return right < viewL - kCullMarginPixels || left > viewR + kCullMarginPixels ||
           top < viewB - kCullMarginPixels || bottom > viewT + kCullMarginPixels;
}

// "Over" pairs whose result is the source alone when the source alpha is 1.
bool overwritesWhenOpaque(XBlendPair blend) {
    return blend.m_iDst == GL_ONE_MINUS_SRC_ALPHA && (blend.m_iSrc == GL_ONE || blend.m_iSrc == GL_SRC_ALPHA);
}

bool whiteColours(const XRenderVertex (&strip)[4]) {
    return std::all_of(std::begin(strip), std::end(strip), [](const XRenderVertex& v) {
        return v.r == kOpaqueByte && v.g == kOpaqueByte && v.b == kOpaqueByte && v.a == kOpaqueByte;
    });
}

bool opaqueColours(const XRenderVertex (&strip)[4]) {
    return std::all_of(std::begin(strip), std::end(strip), [](const XRenderVertex& v) { return v.a == kOpaqueByte; });
}

enum class XRowKind { Mixed, Opaque, Blank };

struct XRowBand {
    int m_iFrom, m_iTo;  // frame rows [from, to)
    XRowKind m_eKind;
};

XRowKind rowKind(const XQuadRows& rows, int row) {
    if (row < rows.m_iBlankBelow || row >= rows.m_iBlankFrom) return XRowKind::Blank;
    if (row < rows.m_iOpaqueBelow || row >= rows.m_iOpaqueFrom) return XRowKind::Opaque;
    return XRowKind::Mixed;
}

// The quad's frame rows cut where `rows` changes kind, neighbours of one kind
// joined; one band when nothing is split. Opaque rows are a kind of their own
// only where the quad may overwrite (`canOverwrite`); a blank or opaque band
// of fewer than kBandPixelsMin frame pixels in view is drawn with the rows
// beside it, as a draw call of its own would cost more than it saves.
std::vector<XRowBand> rowBands(const XRenderVertex (&strip)[4], const XQuadRows& rows, bool canOverwrite) {
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / CXRenderDevice::m_vScreenSize.x;
    const float ky = static_cast<float>(director.frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    float bottom = strip[0].y, top = strip[0].y, left = strip[0].x, right = strip[0].x;
    for (const XRenderVertex& v : strip) {
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    // The quad's width in frame pixels, at most the frame's (NaN as none): the
    // same for copies of a layer side by side, however much of each is seen.
    const float wide = std::min((right - left) * kx, static_cast<float>(director.frameWidth()));
    const float width = wide > 0.0f ? wide : 0.0f;
    // Rows a pixel centre of the quad can fall in, one more each side.
    const float kFar = static_cast<float>(XQuadRows::kNone / 2);
    const int first = static_cast<int>(std::clamp(std::floor(bottom * ky), -kFar, kFar)) - 1;
    const int end = static_cast<int>(std::clamp(std::ceil(top * ky), -kFar, kFar)) + 1;
    std::vector<int> cuts = {first, end};
    for (int cut : {rows.m_iBlankBelow, rows.m_iBlankFrom, rows.m_iOpaqueBelow, rows.m_iOpaqueFrom})
        if (cut > first && cut < end) cuts.push_back(cut);
    std::sort(cuts.begin(), cuts.end());
    std::vector<XRowBand> cut;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i] == cuts[i + 1]) continue;
        XRowKind kind = rowKind(rows, cuts[i]);
        if (kind == XRowKind::Opaque && !canOverwrite) kind = XRowKind::Mixed;
        if (!cut.empty() && cut.back().m_eKind == kind)
            cut.back().m_iTo = cuts[i + 1];
        else
            cut.push_back({cuts[i], cuts[i + 1], kind});
    }
    if (cut.size() <= 1) return cut;
    // Blank rows drawn blended change nothing, opaque ones blended give their own texels.
    std::vector<XRowBand> bands;
    for (XRowBand band : cut) {
        const int rowsSeen = std::min(band.m_iTo, director.frameHeight()) - std::max(band.m_iFrom, 0);
        if (band.m_eKind != XRowKind::Mixed && static_cast<float>(std::max(rowsSeen, 0)) * width < kBandPixelsMin)
            band.m_eKind = XRowKind::Mixed;
        if (!bands.empty() && bands.back().m_eKind == band.m_eKind)
            bands.back().m_iTo = band.m_iTo;
        else
            bands.push_back(band);
    }
    return bands;
}

// Each opaque row band of a tall quad that has a band of soft rows next to
// it goes: that band's scissor takes in its rows, where blending the
// opaque texels gives the texels themselves. A quad's bands never put two
// of one kind side by side, so an opaque band below the soft rows and one
// above both stay next to them as they grow. False when none went.
bool drawOpaqueBandsBlended(XQueue& queue) {
    using CXRenderRuns::XQueuedQuad;
    std::vector<XQueuedQuad>& quads = queue.m_vQuads;
    std::vector<unsigned char> gone(quads.size(), 0);
    bool any = false;
    for (std::size_t o = 0; o < quads.size(); ++o) {
        if (!quads[o].m_iLayer || !quads[o].m_bOverwrites) continue;
        const XClipBox& rows = quads[o].m_XClip;
        for (std::size_t m = 0; m < quads.size(); ++m) {
            XClipBox& soft = quads[m].m_XClip;
            if (quads[m].m_iLayer != quads[o].m_iLayer || quads[m].m_bOverwrites) continue;
            if (soft.m_iX != rows.m_iX || soft.m_iWidth != rows.m_iWidth ||
                (soft.m_iY + soft.m_iHeight != rows.m_iY && rows.m_iY + rows.m_iHeight != soft.m_iY))
                continue;
            const int low = std::min(soft.m_iY, rows.m_iY);
            soft.m_iHeight += rows.m_iHeight;
            soft.m_iY = low;
            gone[o] = 1;
            any = true;
            break;
        }
    }
    if (!any) return false;
    std::size_t kept = 0;
    for (std::size_t q = 0; q < quads.size(); ++q) {
        if (gone[q]) continue;
        quads[kept] = quads[q];
        std::copy_n(queue.m_vVertices.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                    queue.m_vVertices.begin() + static_cast<std::ptrdiff_t>(kept * 4));
        ++kept;
    }
    quads.resize(kept);
    queue.m_vVertices.resize(kept * 4);
    return true;
}

unsigned drawCallsOf(const std::vector<XRenderRun>& runs) {
    return static_cast<unsigned>(
        std::count_if(runs.begin(), runs.end(), [](const XRenderRun& run) { return run.m_nQuads > 0; }));
}

// The queue's runs, in the order they are gathered in, and what they cost:
// the quads drawn unblended and sampled nearest, and those hidden by opaque
// ones after them (batching only).
std::vector<XRenderRun> runsOf(XQueue& queue, bool batching, XRenderStats& cost) {
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / CXRenderDevice::m_vScreenSize.x;
    const float ky = static_cast<float>(director.frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    std::vector<XRenderRun> runs =
        CXRenderRuns::Build(queue.m_vVertices, queue.m_vQuads, kx, ky, CXRenderGL::VertexSnap(),
                            director.frameWidth(), director.frameHeight());
    cost = {};
    for (const XRenderRun& run : runs) {
        if (!run.m_bBlend) cost.m_nOpaque += run.m_nQuads;
        if (run.m_bNearest) cost.m_nNearest += run.m_nQuads;
    }
    if (!batching) return runs;
    // Drawn blended in a blended run or not, an opaque quad's pixels are its own.
    std::vector<unsigned char> overwrites;
    overwrites.reserve(queue.m_vQuads.size());
    for (const CXRenderRuns::XQueuedQuad& q : queue.m_vQuads) overwrites.push_back(q.m_bOverwrites ? 1 : 0);
    cost.m_nSkipped = CXRenderOcclusion::HideCovered(queue.m_vVertices, overwrites, runs, director.frameWidth(),
                                                     director.frameHeight(), CXRenderGL::VertexSnap());
    return runs;
}

// `clip` (or the whole frame) narrowed to frame rows [from, to).
XClipBox narrowToRows(const XClipBox& clip, int from, int to) {
    const pf::Director& director = pf::Director::get();
    XClipBox box = clip;
    if (!box.m_bEnabled) box = {true, 0, 0, director.frameWidth(), director.frameHeight()};
    const int low = std::max(box.m_iY, from);
    const int high = std::min(box.m_iY + box.m_iHeight, to);
    box.m_iY = low;
    box.m_iHeight = std::max(0, high - low);
    return box;
}

}  // namespace

XRenderStats CXRenderPipeline::ms_XStats;
XClipBox CXRenderPipeline::ms_XClip;
bool CXRenderPipeline::ms_bBatching = true;

bool CXRenderPipeline::Ready() {
    if (CXRenderGL::Built()) return true;
    if (!CXRenderGL::Build()) return false;
    pf::setGlHandOver(&CXRenderPipeline::Flush);
    return true;
}

unsigned CXRenderPipeline::WhiteTexture() {
    return Ready() ? CXRenderGL::White() : 0;
}

void CXRenderPipeline::SetBatching(bool on) {
    Flush();
    ms_bBatching = on;
}

void CXRenderPipeline::Submit(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend,
                              const XQuadTexels& texels) {
    if (!Ready()) return;
    ++ms_XStats.m_nQuads;
    ++g_queue.m_nSubmitted;
    if (!ms_bBatching) {
        queue(strip, texture, blend, true, false, ms_XClip);
        Flush();
        return;
    }
    if (changesNothing(strip, blend) || outsideView(strip, ms_XClip)) {
        ++ms_XStats.m_nSkipped;
        return;
    }
    const XQuadWays ways{texels.m_bOpaque, texels.m_bPixelExact, overwritesWhenOpaque(blend) && opaqueColours(strip)};
    if (!queueBands(strip, texture, blend, ways, layerRows(strip, texture, blend, ways, texels.m_XRows)))
        ++ms_XStats.m_nSkipped;
}

// A tall quad's own row cuts, unless it is a copy of the layer quad queued
// just before it (side by side, the same rows of the same texture): both are
// then drawn with the cuts that hold for both, the copy before queued again
// with them, so that their bands have the same clips and go out together. A
// band cut smaller only draws opaque texels blended, or blank ones, which
// changes no pixel.
XQuadRows CXRenderPipeline::layerRows(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend,
                                      const XQuadWays& ways, const XQuadRows& own) {
    if (!cutsAnything(own)) return own;
    XLastLayer& last = g_lastLayer;
    const bool copy = last.m_bValid && last.m_iTexture == texture && last.m_XBlend == blend && last.m_XClip == ms_XClip &&
                      last.m_fBottom == strip[0].y && last.m_fTop == strip[2].y && last.m_fBottomV == strip[0].v &&
                      last.m_fTopV == strip[2].v;
    XQuadRows rows = own;
    if (copy) {
        rows = bothRows(last.m_XRows, own);
        const bool lastIsTail = last.m_nQueuedEnd == g_queue.m_vQuads.size();
        if (!(rows == last.m_XRows)) {
            if (lastIsTail) {
                g_queue.m_vQuads.resize(last.m_nQueuedBegin);
                g_queue.m_vVertices.resize(last.m_nQueuedBegin * 4);
                queueBands(last.m_XStrip, texture, blend, last.m_XWays, rows);
            } else {
                rows = own;
            }
        }
    }
    last = {true, texture, blend, ms_XClip, strip[0].y, strip[2].y, strip[0].v, strip[2].v, rows, {}, ways,
            g_queue.m_vQuads.size(), kQueueing};
    std::copy(std::begin(strip), std::end(strip), last.m_XStrip);
    return rows;
}

bool CXRenderPipeline::queueBands(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend,
                                  const XQuadWays& ways, const XQuadRows& rows) {
    const std::vector<XRowBand> bands = rowBands(strip, rows, ways.m_bCanOverwrite);
    const bool layer = g_lastLayer.m_bValid && g_lastLayer.m_nQueuedEnd == kQueueing;
    if (bands.size() <= 1) {
        if (bands.empty() || bands[0].m_eKind == XRowKind::Blank) {
            if (layer) g_lastLayer.m_nQueuedEnd = g_queue.m_vQuads.size();
            return false;
        }
        const bool opaque = ways.m_bOpaque || bands[0].m_eKind == XRowKind::Opaque;
        queue(strip, texture, blend, !(opaque && ways.m_bCanOverwrite), ways.m_bNearest, ms_XClip);
    } else {
        // The same quad once per band, each under its own scissor.
        const XClipBox whole = ms_XClip;
        const unsigned layer = ++g_queue.m_nLayers;
        for (const XRowBand& band : bands) {
            if (band.m_eKind == XRowKind::Blank) continue;
            const XClipBox box = narrowToRows(whole, band.m_iFrom, band.m_iTo);
            if (box.m_iWidth <= 0 || box.m_iHeight <= 0) continue;
            queue(strip, texture, blend, !(band.m_eKind == XRowKind::Opaque && ways.m_bCanOverwrite), ways.m_bNearest,
                  box, layer);
        }
    }
    if (layer) g_lastLayer.m_nQueuedEnd = g_queue.m_vQuads.size();
    return true;
}

void CXRenderPipeline::queue(const XRenderVertex (&strip)[4], unsigned texture, XBlendPair blend, bool blended,
                             bool nearest, const XClipBox& clip, unsigned layer) {
    // The plain program only in the batched path: the reference draws every
    // quad with its colour.
    g_queue.m_vQuads.push_back({texture, blend, clip, !blended, nearest, ms_bBatching && whiteColours(strip), layer});
    g_queue.m_vVertices.insert(g_queue.m_vVertices.end(), std::begin(strip), std::end(strip));
}

void CXRenderPipeline::SetClip(const XClipBox& box) {
    ms_XClip = box;
}

void CXRenderPipeline::Flush() {
    g_lastLayer.m_bValid = false;
    if (g_queue.m_vQuads.empty()) {
        g_queue.clear();
        return;
    }
    const bool bands = ms_bBatching && std::any_of(g_queue.m_vQuads.begin(), g_queue.m_vQuads.end(),
                                                   [](const CXRenderRuns::XQueuedQuad& q) { return q.m_iLayer != 0; });
    if (bands) g_asSubmitted = g_queue;
    XRenderStats cost;
    std::vector<XRenderRun> runs = runsOf(g_queue, ms_bBatching, cost);
    if (bands && drawCallsOf(runs) * kQuadsPerDrawCall > g_queue.m_nSubmitted &&
        drawOpaqueBandsBlended(g_asSubmitted)) {
        std::swap(g_queue, g_asSubmitted);
        runs = runsOf(g_queue, ms_bBatching, cost);
    }
    ms_XStats.m_nOpaque += cost.m_nOpaque;
    ms_XStats.m_nNearest += cost.m_nNearest;
    ms_XStats.m_nSkipped += cost.m_nSkipped;
    ms_XStats.m_nDrawCalls += CXRenderGL::Draw(g_queue.m_vVertices, runs, ms_XClip);
    g_queue.clear();
}

void CXRenderPipeline::Finish() {
    Flush();
    if (CXRenderGL::Built()) glFinish();
}

void CXRenderPipeline::ReleaseGL() {
    Flush();
    pf::setGlHandOver(nullptr);
    CXRenderGL::Release();
    ms_XClip = {};
}
