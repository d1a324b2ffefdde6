#include "render/CXRender2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/Director.h"
#include "platform/TexelOpacity.h"
#include "render/CXBlendMode.h"
#include "render/CXGeometry.h"
#include "render/CXPVRTVec.h"
#include "render/CXRenderDevice.h"
#include "render/CXRenderPipeline.h"
#include "render/CXSpriteData.h"

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kPercent = 100.0f;
constexpr int kCodeHalf = 1;
constexpr int kCodeFadeFirst = 2000, kCodeFadeLast = 2999;
constexpr int kCodeAddFirst = 3000, kCodeAddLast = 3999;

// Colour floats to bytes by truncation, kept within a byte.
unsigned char toByte(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 255.0f) return 255;
    return static_cast<unsigned char>(c);
}

// Rectangle colours are 0-1: rounded to the nearest byte.
unsigned char unitToByte(float c) {
    return toByte(c * 255.0f + 0.5f);
}

void setVertex(tvertex& v, float x, float y, float u, float tv) {
    v.x = x;
    v.y = y;
    v.z = 0.0f;
    v.u = u;
    v.v = tv;
}

void rotateQuad(tpoint& quad, float cx, float cy, float degrees) {
    const double a = degrees * kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    for (tvertex& v : quad.m_vVertex) {
        const double dx = v.x - cx, dy = v.y - cy;
        v.x = static_cast<float>(cx + c * dx - s * dy);
        v.y = static_cast<float>(cy + s * dx + c * dy);
    }
}

// Flattens the quad toward its centre line: y about cy by rot.x, x about cx by rot.y.
void tiltQuad(tpoint& quad, float cx, float cy, float rotX, float rotY) {
    if (rotX != 0.0f) {
        const double c = std::cos(rotX * kRadiansPerDegree);
        for (tvertex& v : quad.m_vVertex) v.y = static_cast<float>(cy + c * (v.y - cy));
    }
    if (rotY != 0.0f) {
        const double c = std::cos(rotY * kRadiansPerDegree);
        for (tvertex& v : quad.m_vVertex) v.x = static_cast<float>(cx + c * (v.x - cx));
    }
}

void projectQuad(tpoint& quad, float z) {
    for (tvertex& v : quad.m_vVertex) {
        v.x = CXGeometry::PROJ_X(v.x, z);
        v.y = CXGeometry::PROJ_Y(v.y, z);
    }
}

// The working copy's colour as its mode gives it.
void resolveColour(XRenderDESC& work) {
    work.m_vColor = CXBlendMode::Colour(work.m_iBlend, work.m_vColor, work.m_fAlpha);
}

// The mode a module's colour code asks for, with the colour and alpha it
// brings; -1 for none.
int codeMode(int code, PVRTVec4& colour, float& alpha) {
    constexpr float white = 255.0f;
    if (code >= kCodeFadeFirst && code <= kCodeFadeLast) {
        const int step = code % kCodeFadeFirst;
        colour = {white, white, white, static_cast<float>(step) * white / CXBlendMode::kFadeSteps};
        return step + CXBlendMode::ID_BLEND_FADE_FIRST;
    }
    if (code >= kCodeAddFirst && code <= kCodeAddLast) {
        alpha = static_cast<float>(code % kCodeAddFirst);
        colour = {white, white, white, alpha};
        return CXBlendMode::ID_BLEND_ADD;
    }
    if (code == kCodeHalf) return CXBlendMode::ID_BLEND_HALF;
    return -1;
}

// The first key equal to the module's source corner, or null.
const PVRTVec2* findKey(const XRenderDESC& desc, float u, float v) {
    if (!desc.m_pModules) return nullptr;
    const CXPVRTVec2 corner(u, v);
    for (int k = 0; k < desc.m_nModules; ++k)
        if (corner == desc.m_pModules[k]) return &desc.m_pModules[k];
    return nullptr;
}

// Whether every texel a bilinear sample inside the quad's texture
// coordinates (texels) can read is opaque. A sample at u reads texels
// floor(u - 0.5) and the one after; over u in [left, right] that is at most
// [floor(left - 1), ceil(right + 1)), which also holds with the sample's own
// rounding (up to half a texel past either end).
bool opaqueFootprint(const pf::Texture& texture, const tpoint& quad) {
    if (!texture.opacity) return false;
    constexpr float kReach = 1.0f;
    float left = quad.m_vVertex[0].u, right = left, top = quad.m_vVertex[0].v, bottom = top;
    for (const tvertex& v : quad.m_vVertex) {
        left = std::min(left, v.u);
        right = std::max(right, v.u);
        top = std::min(top, v.v);
        bottom = std::max(bottom, v.v);
    }
    // Past the edges a sample reads the edge texels (clamped); NaN or huge
    // coordinates are never called opaque.
    constexpr float kFar = 1.0e6f;
    if (!(left > -kFar && top > -kFar && right < kFar && bottom < kFar)) return false;
    left = std::min(left, static_cast<float>(texture.width));
    top = std::min(top, static_cast<float>(texture.height));
    right = std::max(right, 0.0f);
    bottom = std::max(bottom, 0.0f);
    return texture.opacity->Opaque(static_cast<int>(std::floor(left - kReach)), static_cast<int>(std::floor(top - kReach)),
                                   static_cast<int>(std::ceil(right + kReach)), static_cast<int>(std::ceil(bottom + kReach)));
}

// Strip order: bottom-left, bottom-right, top-left, top-right; edges along
// the frame's axes and texture rows along frame rows.
bool upright(const XRenderVertex (&s)[4]) {
    return s[0].y == s[1].y && s[2].y == s[3].y && s[0].x == s[2].x && s[1].x == s[3].x && s[0].v == s[1].v &&
           s[2].v == s[3].v && s[0].u == s[2].u && s[1].u == s[3].u;
}

// How far (frame pixels) a pixel-exact quad's texel grid may lie from the
// pixel grid: far inside a step of the 8-bit weights bilinear sampling
// blends with.
constexpr float kGridSlackPixels = 1.0f / 512.0f;

// One axis of a pixel-exact quad: frame pixels a0 to a1 show texels t0 to t1
// one for one (either way round), and whole texels fall on whole pixels.
bool exactAxis(float a0, float a1, float t0, float t1) {
    constexpr float kFar = 1.0e6f;
    if (!(std::fabs(a0) < kFar && std::fabs(a1) < kFar && std::fabs(t0) < kFar && std::fabs(t1) < kFar)) return false;
    const float span = a1 - a0, texels = t1 - t0;
    if (span == 0.0f || std::fabs(std::fabs(span) - std::fabs(texels)) > kGridSlackPixels) return false;
    const float offset = (span > 0.0f) == (texels > 0.0f) ? t0 - a0 : t0 + a0;
    return std::fabs(offset - std::round(offset)) <= kGridSlackPixels;
}

bool pixelExact(const pf::Texture& texture, const XRenderVertex (&s)[4]) {
    if (!upright(s)) return false;
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / CXRenderDevice::m_vScreenSize.x;
    const float ky = static_cast<float>(director.frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    const float tw = static_cast<float>(texture.glWidth()), th = static_cast<float>(texture.glHeight());
    return exactAxis(s[0].x * kx, s[1].x * kx, s[0].u * tw, s[1].u * tw) &&
           exactAxis(s[0].y * ky, s[2].y * ky, s[0].v * th, s[2].v * th);
}

// A quad this many frame rows tall or more is cut into bands by its texels.
constexpr float kBandQuadRowsMin = 64.0f;
constexpr float kTexelReach = 2.0f;  // a bilinear sample's neighbours, and rounding

// For an upright quad (edges along the frame's axes, texture rows along
// frame rows): the frame rows whose texels are all blank or all opaque,
// found from the quad's bottom and top edges inwards. One row of margin
// on top of the texel reach.
XQuadRows quadRows(const pf::Texture& texture, const XRenderVertex (&s)[4]) {
    XQuadRows rows;
    if (!texture.opacity) return rows;
    const float ky = static_cast<float>(pf::Director::get().frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    const float yB = s[0].y * ky, yT = s[2].y * ky;  // frame rows
    if (!upright(s) || !(std::fabs(yT - yB) >= kBandQuadRowsMin) || !(std::fabs(yT - yB) < 1.0e5f)) return rows;
    // The image's own texels, from the page's texture coordinates.
    const float tw = static_cast<float>(texture.glWidth()), th = static_cast<float>(texture.glHeight());
    const float left = static_cast<float>(texture.left), top = static_cast<float>(texture.top);
    // Only the texel columns the frame (and the clip) shows: a wide layer
    // scrolled half out of view is judged by what is seen of it.
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / CXRenderDevice::m_vScreenSize.x;
    const float xA = s[0].x * kx, xB = s[1].x * kx;  // bottom-left and bottom-right corners
    if (!(std::fabs(xB - xA) > 0.0f && std::fabs(xA) < 1.0e6f && std::fabs(xB) < 1.0e6f)) return rows;
    const XClipBox& clip = CXRenderPipeline::Clip();
    float seenL = std::max(std::min(xA, xB), 0.0f), seenR = std::min(std::max(xA, xB), static_cast<float>(director.frameWidth()));
    if (clip.m_bEnabled) {
        seenL = std::max(seenL, static_cast<float>(clip.m_iX));
        seenR = std::min(seenR, static_cast<float>(clip.m_iX + clip.m_iWidth));
    }
    if (!(seenL < seenR)) return rows;
    auto texelColumn = [&](float x) { return (s[0].u + (x - xA) * (s[1].u - s[0].u) / (xB - xA)) * tw - left; };
    const float u0 = std::min(texelColumn(seenL), texelColumn(seenR)), u1 = std::max(texelColumn(seenL), texelColumn(seenR));
    if (!(u0 > -1.0e6f && u1 < 1.0e6f)) return rows;
    const int x0 = static_cast<int>(std::floor(u0 - kTexelReach)), x1 = static_cast<int>(std::ceil(u1 + kTexelReach));
    const float vB = s[0].v * th - top, vT = s[2].v * th - top;
    // The texel row under the centre of frame row r.
    auto texelRow = [&](int r) { return vB + (static_cast<float>(r) + 0.5f - yB) * (vT - vB) / (yT - yB); };
    const int low = static_cast<int>(std::floor(std::min(yB, yT))), high = static_cast<int>(std::ceil(std::max(yB, yT)));
    // Whether every texel frame rows [a, b) can read passes `test`.
    auto rowsPass = [&](int a, int b, bool (pf::TexelOpacity::*test)(int, int, int, int) const) {
        if (a >= b) return true;
        const float ta = texelRow(a), tb = texelRow(b - 1);
        const int y0 = static_cast<int>(std::floor(std::min(ta, tb) - kTexelReach));
        const int y1 = static_cast<int>(std::ceil(std::max(ta, tb) + kTexelReach));
        return (texture.opacity.get()->*test)(x0, y0, x1, y1);
    };
    // The lowest r with rows [r, high) passing, and the highest with [low, r).
    auto fromTop = [&](auto test) {
        int lo = low, hi = high;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (rowsPass(mid, high, test)) hi = mid; else lo = mid + 1;
        }
        return lo;
    };
    auto fromBottom = [&](auto test) {
        int lo = low, hi = high;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (rowsPass(low, mid, test)) lo = mid; else hi = mid - 1;
        }
        return lo;
    };
    if (const int r = fromTop(&pf::TexelOpacity::Blank); r < high) rows.m_iBlankFrom = r + 1;
    if (const int r = fromBottom(&pf::TexelOpacity::Blank); r > low) rows.m_iBlankBelow = r - 1;
    if (const int r = fromTop(&pf::TexelOpacity::Opaque); r < high) rows.m_iOpaqueFrom = r + 1;
    if (const int r = fromBottom(&pf::TexelOpacity::Opaque); r > low) rows.m_iOpaqueBelow = r - 1;
    return rows;
}

float growFactor(int percent) {
    return percent != 0 ? (static_cast<float>(percent) + kPercent) / kPercent : 1.0f;
}

}  // namespace

void CXRender2D::DrawSpriteSDF(_tVXSPRITE* sprite, PVRTVec3 pos, PVRTVec3 rot, PVRTVec3 scale, XRenderDESC* desc) {
    if (!sprite || !desc || !sprite->m_pBitmap || !sprite->m_pAni) return;
    if (desc->m_iSprite < 0 || desc->m_iSprite >= sprite->m_nAni) return;
    const _tVXSPRITEANI& ani = sprite->m_pAni[desc->m_iSprite];
    if (ani.m_nFrameCount <= 0 || !ani.m_pFrame) return;
    if (desc->m_iFrame < 0 || desc->m_iFrame >= ani.m_nFrameCount) return;
    const _tVXSPRITEFRAME& frame = ani.m_pFrame[desc->m_iFrame];
    if (frame.m_nModules <= 0 || !frame.m_pModules) return;

    XRenderDESC work = *desc;
    work.m_pBitmap = sprite->m_pBitmap;
    // The range's ends are any ints: their difference is taken in 64 bits.
    const std::int64_t range = std::int64_t{frame.m_iModuleEnd} - frame.m_iModuleStart;
    const int n = static_cast<int>(std::clamp<std::int64_t>(range, 0, frame.m_nModules));

    // Frame-wide values.
    const float sx = scale.x, sy = scale.y;
    const bool mirrored = ((desc->m_iFlip + frame.m_iFlip) & 1) != 0;
    const float side = mirrored ? -1.0f : 1.0f;
    const float fx = static_cast<float>(frame.m_iOffsetX) * sx;
    const float fy = static_cast<float>(frame.m_iOffsetY) * sy;
    const float shear = static_cast<float>(frame.m_iShear) * sx * side;

    for (int i = 0; i < n; ++i) {
        const _tVXSPRITEMODULE& m = frame.m_pModules[i];
        const float uL = static_cast<float>(m.m_iSrcLeft), vT = static_cast<float>(m.m_iSrcTop);
        const float uR = static_cast<float>(m.m_iSrcRight), vB = static_cast<float>(m.m_iSrcBottom);
        const float sw = uR - uL, sh = vB - vT;

        const PVRTVec2* key = findKey(*desc, uL, vT);
        if (key && desc->m_iModuleBlend == 0) continue;  // hidden by its key

        float X = pos.x + fx + static_cast<float>(m.m_iOffsetX) * sx;
        float Y = pos.y + fy + static_cast<float>(m.m_iOffsetY) * sy;

        // Mode and colour: the module's code, overridden by m_iBlendEx, then by a key.
        work.m_vColor = desc->m_vColor;
        work.m_fAlpha = desc->m_fAlpha;
        const int coded = codeMode(m.m_iColorCode, work.m_vColor, work.m_fAlpha);
        int mode = coded >= 0 ? coded : desc->m_iBlend;
        if (desc->m_iBlendEx != 0) {
            mode = desc->m_iBlendEx;
            work.m_vColor = desc->m_vColor;
        }
        if (key) {
            mode = desc->m_iModuleBlend;
            work.m_vColor = desc->m_vColor;
        }
        work.m_iBlend = mode;
        resolveColour(work);

        const float grow = growFactor(m.m_iScale) * growFactor(frame.m_iScale);
        const float W = sw * sx * grow, H = sh * sy * grow;

        float angle = rot.z + static_cast<float>(frame.m_iAngle + m.m_iAngle);
        if (mirrored) {
            float turned = kFullTurn - angle;
            if (turned < 0.0f) turned += kFullTurn;
            angle = std::fmod(turned, kFullTurn);
        }

        // Turn the anchor about the sprite position; mirroring is a half turn about y.
        CXGeometry::SetRotationAxis(pos.x - W / 2.0f, pos.y - H / 2.0f, pos.z);
        const float turnY = mirrored ? rot.y + kHalfTurn : rot.y;
        CXGeometry::OnRotationf(X, Y, pos.z, static_cast<float>(rot.x * kRadiansPerDegree),
                                static_cast<float>(turnY * kRadiansPerDegree),
                                static_cast<float>(angle * kRadiansPerDegree));

        const float X0 = X + static_cast<float>(frame.m_iShiftX) * sx * side;
        const float Y0 = Y + static_cast<float>(frame.m_iShiftY) * sy;
        const float mx = (mirrored != (m.m_iMirrorX != 0)) ? W : 0.0f;
        const float my = m.m_iMirrorY != 0 ? H : 0.0f;
        float lean = static_cast<float>(m.m_iLean) * sx * side;
        // A zero-height module has no top edge to lean.
        if (shear != 0.0f && sh != 0.0f)
            lean += shear * std::fabs(static_cast<float>(frame.m_iOffsetY + m.m_iOffsetY)) / sh / sh;

        tpoint quad;
        setVertex(quad.m_vVertex[tpoint::ID_TOP_LEFT], X0 + mx + lean, Y0 + my, uL, vT);
        setVertex(quad.m_vVertex[tpoint::ID_BOTTOM_LEFT], X0 + mx, Y0 + H - my, uL, vB);
        setVertex(quad.m_vVertex[tpoint::ID_BOTTOM_RIGHT], X0 + W - mx, Y0 + H - my, uR, vB);
        setVertex(quad.m_vVertex[tpoint::ID_TOP_RIGHT], X0 + W - mx + lean, Y0 + my, uR, vT);

        const float cx = X0 + W / 2.0f, cy = Y0 + H / 2.0f;
        if (angle != 0.0f) rotateQuad(quad, cx, cy, angle);
        tiltQuad(quad, cx, cy, rot.x, rot.y);
        if (desc->m_bProj) projectQuad(quad, desc->m_fProjZ);
        DrawTexture(&quad, &work);
    }
}

void CXRender2D::DrawSprite(float x, float y, float w, float h, float srcX, float srcY, float srcW, float srcH,
                            XRenderDESC* desc, PVRTVec3 rot) {
    if (!desc || !desc->m_pBitmap || !desc->m_pBitmap->m_pTexture) return;
    const float right = std::min(srcX + srcW, static_cast<float>(desc->m_pBitmap->Width()));
    const float bottom = std::min(srcY + srcH, static_cast<float>(desc->m_pBitmap->Height()));
    const float left = std::max(0.0f, srcX), top = std::max(0.0f, srcY);

    const float mx = desc->m_iFlip != 0 ? w : 0.0f;
    tpoint quad;
    setVertex(quad.m_vVertex[tpoint::ID_TOP_LEFT], x + mx, y, left, top);
    setVertex(quad.m_vVertex[tpoint::ID_BOTTOM_LEFT], x + mx, y + h, left, bottom);
    setVertex(quad.m_vVertex[tpoint::ID_BOTTOM_RIGHT], x + w - mx, y + h, right, bottom);
    setVertex(quad.m_vVertex[tpoint::ID_TOP_RIGHT], x + w - mx, y, right, top);

    XRenderDESC work = *desc;
    resolveColour(work);
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    if (rot.z != 0.0f) rotateQuad(quad, cx, cy, rot.z);
    tiltQuad(quad, cx, cy, rot.x, 0.0f);
    if (desc->m_bProj) projectQuad(quad, desc->m_fProjZ);
    DrawTexture(&quad, &work);
}

void CXRender2D::DrawTexture(tpoint* quad, XRenderDESC* desc) {
    if (!quad || !desc || !desc->m_pBitmap || !desc->m_pBitmap->m_pTexture) return;
    const pf::Texture& texture = *desc->m_pBitmap->m_pTexture;
    if (texture.width <= 0 || texture.height <= 0) return;

    tpoint q = *quad;
    const float gx = desc->m_fTexGrowX, gy = desc->m_fTexGrowY;
    tvertex* v = q.m_vVertex;
    v[tpoint::ID_TOP_LEFT].u -= gx;
    v[tpoint::ID_BOTTOM_LEFT].u -= gx;
    v[tpoint::ID_BOTTOM_RIGHT].u += gx;
    v[tpoint::ID_TOP_RIGHT].u += gx;
    v[tpoint::ID_TOP_LEFT].v -= gy;
    v[tpoint::ID_TOP_RIGHT].v -= gy;
    v[tpoint::ID_BOTTOM_LEFT].v += gy;
    v[tpoint::ID_BOTTOM_RIGHT].v += gy;
    CXRenderDevice::OnLandScape(q);

    const unsigned char r = toByte(desc->m_vColor.x), g = toByte(desc->m_vColor.y);
    const unsigned char b = toByte(desc->m_vColor.z), a = toByte(desc->m_vColor.w);
    // Texels of the image to coordinates of its GL texture, which may hold other images around it.
    const float tw = static_cast<float>(texture.glWidth()), th = static_cast<float>(texture.glHeight());
    const float left = static_cast<float>(texture.left), top = static_cast<float>(texture.top);
    // Strip order: bottom-left, bottom-right, top-left, top-right.
    constexpr int kStrip[4] = {tpoint::ID_BOTTOM_LEFT, tpoint::ID_BOTTOM_RIGHT, tpoint::ID_TOP_LEFT,
                               tpoint::ID_TOP_RIGHT};
    XRenderVertex strip[4];
    for (int i = 0; i < 4; ++i) {
        const tvertex& from = v[kStrip[i]];
        strip[i] = {from.x, from.y, r, g, b, a, (from.u + left) / tw, (from.v + top) / th};
    }
    const XQuadTexels texels{opaqueFootprint(texture, q), pixelExact(texture, strip), quadRows(texture, strip)};
    CXRenderPipeline::Submit(strip, texture.name, CXBlendMode::Pair(desc->m_iBlend), texels);
}

void CXRender2D::DrawRect(float x, float y, float w, float h, PVRTVec4 colour, XRenderDESC* desc) {
    const XBlendPair blend = desc ? CXBlendMode::Pair(desc->m_iBlend) : CXBlendMode::RectPair();
    float left = x, top = y, right = x + w, bottom = y + h;
    CXRenderDevice::OnLandScape(left, top);
    CXRenderDevice::OnLandScape(right, bottom);
    const unsigned char r = unitToByte(colour.x), g = unitToByte(colour.y);
    const unsigned char b = unitToByte(colour.z), a = unitToByte(colour.w);
    const XRenderVertex strip[4] = {
        {left, bottom, r, g, b, a, 0.0f, 0.0f},
        {right, bottom, r, g, b, a, 1.0f, 0.0f},
        {left, top, r, g, b, a, 0.0f, 1.0f},
        {right, top, r, g, b, a, 1.0f, 1.0f},
    };
    const unsigned white = CXRenderPipeline::WhiteTexture();
    XQuadTexels texels;
    texels.m_bOpaque = true;  // one white texel
    if (white) CXRenderPipeline::Submit(strip, white, blend, texels);
}
