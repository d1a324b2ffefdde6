#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

// Which rectangles of an RGBA image are fully opaque (alpha 255 in every
// texel), answered in constant time. Built once when the texture is made,
// from the pixels uploaded.
class TexelOpacity {
public:
    // Null for an empty or malformed image; rgba is width x height x 4 bytes.
    static std::shared_ptr<const TexelOpacity> Scan(const std::vector<unsigned char>& rgba, int width, int height);

    // Texel columns [x0, x1) and rows [y0, y1), clamped to the image; an
    // empty rectangle is not opaque.
    bool Opaque(int x0, int y0, int x1, int y1) const;

private:
    int m_iWidth = 0, m_iHeight = 0;
    bool m_bAll = false;  // every texel opaque: no table kept
    bool m_bNone = false; // no texel opaque: no table kept
    // Summed counts of texels below 255, (width + 1) x (height + 1), row 0
    // and column 0 zero.
    std::vector<std::uint32_t> m_vTranslucent;
};

}  // namespace pf
