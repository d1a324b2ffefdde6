/*
 * Draws text by rasterising the string at frame resolution into a texture, then placing that
 * texture as one quad in design coordinates. DrawString picks the pixel size and asks Rendered for
 * the texture, which comes from the cache or is rendered, premultiplied and uploaded. The
 * constructor's probe decides whether any of this runs: if it fails, DrawString returns at once.
 */
#include "render/CXSystemFont.h"

#include <algorithm>
#include <cmath>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXBlendMode.h"
#include "render/CXRender2D.h"
#include "render/CXRenderDevice.h"
#include "render/CXSpriteData.h"
#include "render/XRenderDESC.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr const char* kProbeText = "Test";
constexpr const char* kTexturePrefix = "#text/";  // no packaged file name starts with '#'

// Frame pixels per design pixel: text is rasterised at the frame's
// resolution so it stays sharp on large screens.
float frameScale() {
    // A frame 1080 pixels high over a design height of 720 gives 1.5. A frame height of zero falls
    // back to 1, because DrawString divides by the result.
    const float scale = static_cast<float>(pf::Director::get().frameHeight()) / CXRenderDevice::m_vScreenSize.y;
    return scale > 0.0f ? scale : 1.0f;
}

int outlinePixels(float scale) {
    // At scale 1.5 the border is 3 pixels; the lower bound keeps one pixel of it on very small
    // frames.
    return std::max(1, static_cast<int>(std::lround(CXSystemFont::kOutline * scale)));
}

void premultiply(pf::Bitmap& bitmap) {
    for (size_t i = 0; i + 3 < bitmap.rgba.size(); i += 4) {
        // Adding 127 before the division rounds to nearest: a channel of 150 at alpha 100 gives
        // 15127 / 255 = 59, where plain truncation would give 58.
        const unsigned a = bitmap.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c)
            bitmap.rgba[i + c] = static_cast<unsigned char>((bitmap.rgba[i + c] * a + 127) / 255);
    }
}

pf::TextAlign lineAlign(TextHAlignment h) {
    return h == TextHAlignment::LEFT ? pf::TextAlign::Left
           : h == TextHAlignment::CENTER ? pf::TextAlign::Centre
                                         : pf::TextAlign::Right;
}

// Anchor fractions of the alignments, x from the left, y from the top.
float anchorX(TextHAlignment h) {
    return h == TextHAlignment::LEFT ? 0.0f : h == TextHAlignment::CENTER ? 0.5f : 1.0f;
}

float anchorY(TextVAlignment v) {
    return v == TextVAlignment::TOP ? 0.0f : v == TextVAlignment::CENTER ? 0.5f : 1.0f;
}

}  // namespace

CXSystemFont::CXSystemFont() {
    const auto& text = pf::Director::get().services().text;
    pf::Bitmap probe;
    m_bReady = text && text->render(kFontFile, kProbeSize, kProbeText, outlinePixels(1.0f), probe);
    if (!m_bReady) pf::log("Warning: CXSystemFont cannot render with %s; system text is not drawn", kFontFile);
}

pf::Texture* CXSystemFont::Rendered(const std::string& text, int pixelSize, TextHAlignment h) {
    const pf::TextAlign align = lineAlign(h);
    // The text goes last, after two numeric fields, so a slash inside it cannot make two different
    // requests share a key.
    const std::string key =
        kTexturePrefix + std::to_string(pixelSize) + '/' + std::to_string(static_cast<int>(align)) + '/' + text;
    pf::Texture* texture = nullptr;
    if (m_XCache.Find(key, texture)) return texture;
    pf::Services& services = pf::Director::get().services();
    pf::Bitmap bitmap;
    if (services.text && services.textures &&
        services.text->renderAligned(kFontFile, pixelSize, text, outlinePixels(frameScale()), align, bitmap) &&
        bitmap.width > 0 && bitmap.height > 0) {
        premultiply(bitmap);
        texture = services.textures->addBitmap(key, bitmap);
    }
    // A failed render is stored as well, as null, and DrawString draws nothing for a null texture.
    m_XCache.Put(key, texture);
    return texture;
}

void CXSystemFont::DrawString(const std::string& text, PVRTVec2 pos, float size, PVRTVec3 colour, TextHAlignment h,
                              TextVAlignment v, XRenderDESC* desc) {
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!m_bReady || text.empty() || !(size > 0.0f)) return;
    const float scale = frameScale();
    // Size 24 at scale 1.5 is rasterised at 36 pixels.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    pf::Texture* texture = Rendered(text, pixelSize, h);
    if (!texture) return;

    // Back to design units: at scale 1.5 a texture 150 pixels wide covers 100 units, so one texel
    // lands on about one frame pixel.
    const float w = static_cast<float>(texture->width) / scale, ht = static_cast<float>(texture->height) / scale;
    // The position is the anchor, not the corner: text 100 wide centred on x = 640 starts at 590.
    const float left = pos.x - anchorX(h) * w, top = pos.y - anchorY(v) * ht;
    // Just the alpha of the caller's mode is used; the text colour comes from the colour argument.
    const float alpha = desc ? std::clamp(CXBlendMode::Colour(desc->m_iBlend, desc->m_vColor, desc->m_fAlpha).w,
                                          0.0f, kOpaque)
                             : kOpaque;
    // The texture is premultiplied, so the tint is too.
    _MyBitmap bitmap;
    bitmap.m_pTexture = texture;
    XRenderDESC draw{};
    draw.m_iBlend = CXBlendMode::ID_BLEND_COLOUR;
    // Colour 200 at alpha 51 becomes 40. Leaving the colour at 200 would make fading text too
    // bright.
    draw.m_vColor = PVRTVec4(colour.x * alpha / kOpaque, colour.y * alpha / kOpaque, colour.z * alpha / kOpaque, alpha);
    draw.m_pBitmap = &bitmap;
    CXRender2D::DrawSprite(left, top, w, ht, 0.0f, 0.0f, static_cast<float>(texture->width),
                           static_cast<float>(texture->height), &draw, PVRTVec3());
}
