#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

// Which rectangles of an RGBA image are fully opaque (alpha 255 in every
// texel) or blank (every channel 0), answered in constant time. Built once
// when the texture is made, from the pixels uploaded. Kept per 8 x 8 block
// (an eighth of a byte a texel): a rectangle is answered for the blocks it
// touches, so a "no" may be a rectangle that is opaque on its own but shares
// a block with translucent texels; a "yes" is always exact.
class TexelOpacity {
public:
    static constexpr int kBlock = 8;  // texels a side

    // Null for an empty or malformed image; rgba is width x height x 4 bytes.
    static std::shared_ptr<const TexelOpacity> Scan(const std::vector<unsigned char>& rgba, int width, int height);

    // Texel columns [x0, x1) and rows [y0, y1), clamped to the image; an
    // empty rectangle is neither.
    bool Opaque(int x0, int y0, int x1, int y1) const;
    bool Blank(int x0, int y0, int x1, int y1) const;

private:
    // Summed counts of blocks that fail a test, (columns + 1) x (rows + 1),
    // row 0 and column 0 zero.
    struct XTable {
        std::vector<std::uint32_t> m_vFailing;
        bool m_bAllPass = false;  // no table kept
        bool m_bNonePass = false; // no table kept
    };
    bool Query(const XTable& table, int x0, int y0, int x1, int y1) const;
    void Build(XTable& table, const std::vector<unsigned char>& passing) const;

    int m_iWidth = 0, m_iHeight = 0;
    int m_nColumns = 0, m_nRows = 0;  // blocks
    XTable m_XOpaque, m_XBlank;
};

}  // namespace pf
