#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

// Which rectangles of an RGBA image are fully opaque (alpha 255 in every
// texel) or blank (every channel 0). Built once when the texture is made,
// from the pixels uploaded.
//
// Two tables each: counts per 8 x 8 block (an eighth of a byte a texel),
// summed so any rectangle is answered in constant time for the blocks it
// touches, and one bit a texel (a quarter of a byte a texel for both tests,
// kept only for images that are neither wholly one thing nor wholly the
// other). A "yes" of the blocks is exact; a "no" is checked texel by texel
// when the rectangle is small enough for that to be cheap (a tile, a
// sprite's frame), so a small rectangle sharing blocks with translucent
// texels is still found opaque. Beyond that size a "no" may be a rectangle
// that is opaque on its own.
class TexelOpacity {
public:
    static constexpr int kBlock = 8;  // texels a side
    // 64-texel words a texel-by-texel check may read before a "no" stands.
    static constexpr long kExactWordsMax = 1024;

    // Null for an empty or malformed image; rgba is width x height x 4 bytes.
    static std::shared_ptr<const TexelOpacity> Scan(const std::vector<unsigned char>& rgba, int width, int height);

    // Texel columns [x0, x1) and rows [y0, y1), clamped to the image; an
    // empty rectangle is neither.
    bool Opaque(int x0, int y0, int x1, int y1) const;
    bool Blank(int x0, int y0, int x1, int y1) const;

private:
    struct XTable {
        // Summed counts of blocks that fail the test, (columns + 1) x
        // (rows + 1), row 0 and column 0 zero; empty when no block passes.
        std::vector<std::uint32_t> m_vFailing;
        // Bit x % 64 of word y * m_nWords + x / 64: texel (x, y) passes.
        std::vector<std::uint64_t> m_vPassing;
        bool m_bAllPass = false;  // no tables kept
        bool m_bNonePass = false; // no texel passes; no tables kept
    };
    bool Query(const XTable& table, int x0, int y0, int x1, int y1) const;
    bool Exact(const XTable& table, int x0, int y0, int x1, int y1) const;
    void Build(XTable& table, const std::vector<unsigned char>& passing, std::vector<std::uint64_t>& bits) const;

    int m_iWidth = 0, m_iHeight = 0;
    int m_nColumns = 0, m_nRows = 0;  // blocks
    int m_nWords = 0;                 // 64-bit words a texel row
    XTable m_XOpaque, m_XBlank;
};

}  // namespace pf
