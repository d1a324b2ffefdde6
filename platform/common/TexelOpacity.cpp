#include "platform/TexelOpacity.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace pf {

namespace {
// Every byte of an RGBA word but the alpha one.
std::uint32_t notAlphaMask() {
    const unsigned char bytes[4] = {255, 255, 255, 0};
    std::uint32_t mask;
    std::memcpy(&mask, bytes, sizeof mask);
    return mask;
}
const std::uint32_t kNotAlpha = notAlphaMask();
}  // namespace

std::shared_ptr<const TexelOpacity> TexelOpacity::Scan(const std::vector<unsigned char>& rgba, int width,
                                                        int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return nullptr;
    auto out = std::make_shared<TexelOpacity>();
    out->m_iWidth = width;
    out->m_iHeight = height;
    out->m_nColumns = (width + kBlock - 1) / kBlock;
    out->m_nRows = (height + kBlock - 1) / kBlock;
    // Per block: 1 while every texel passed so far.
    const std::size_t blocks = static_cast<std::size_t>(out->m_nColumns) * out->m_nRows;
    std::vector<unsigned char> opaque(blocks, 1), blank(blocks, 1);
    // Raw pointers and one block's texels of a row at a time: every image
    // loaded passes through here, in unoptimised builds too.
    const unsigned char* texel = rgba.data();
    for (int y = 0; y < height; ++y) {
        unsigned char* opaqueRow = opaque.data() + static_cast<std::size_t>(y / kBlock) * out->m_nColumns;
        unsigned char* blankRow = blank.data() + static_cast<std::size_t>(y / kBlock) * out->m_nColumns;
        for (int bx = 0; bx < out->m_nColumns; ++bx) {
            const int n = std::min(kBlock, width - bx * kBlock);
            // A texel a 32-bit word, alpha its top byte (RGBA bytes, little endian or not:
            // the mask keeps every byte but the alpha one set, either way).
            std::uint32_t alphaAll = ~std::uint32_t{0}, bitsAny = 0;
            for (int i = 0; i < n; ++i, texel += 4) {
                std::uint32_t word;
                std::memcpy(&word, texel, sizeof word);
                alphaAll &= word | kNotAlpha;
                bitsAny |= word;
            }
            opaqueRow[bx] &= alphaAll == ~std::uint32_t{0};
            blankRow[bx] &= bitsAny == 0;
        }
    }
    out->Build(out->m_XOpaque, opaque);
    out->Build(out->m_XBlank, blank);
    return out;
}

void TexelOpacity::Build(XTable& table, const std::vector<unsigned char>& passing) const {
    const auto passed = static_cast<std::size_t>(std::count(passing.begin(), passing.end(), 1));
    table.m_bAllPass = passed == passing.size();
    table.m_bNonePass = passed == 0;
    if (table.m_bAllPass || table.m_bNonePass) return;
    const std::size_t stride = static_cast<std::size_t>(m_nColumns) + 1;
    table.m_vFailing.assign(stride * (static_cast<std::size_t>(m_nRows) + 1), 0);
    for (int y = 0; y < m_nRows; ++y) {
        std::uint32_t row = 0;
        const std::uint32_t* above = &table.m_vFailing[static_cast<std::size_t>(y) * stride];
        std::uint32_t* here = &table.m_vFailing[static_cast<std::size_t>(y + 1) * stride];
        for (int x = 0; x < m_nColumns; ++x) {
            row += passing[static_cast<std::size_t>(y) * m_nColumns + x] == 0;
            here[x + 1] = above[x + 1] + row;
        }
    }
}

bool TexelOpacity::Query(const XTable& table, int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_iWidth);
    y1 = std::min(y1, m_iHeight);
    if (x0 >= x1 || y0 >= y1 || table.m_bNonePass) return false;
    if (table.m_bAllPass) return true;
    const int bx0 = x0 / kBlock, by0 = y0 / kBlock;
    const int bx1 = (x1 + kBlock - 1) / kBlock, by1 = (y1 + kBlock - 1) / kBlock;
    const std::size_t stride = static_cast<std::size_t>(m_nColumns) + 1;
    auto at = [&](int x, int y) { return table.m_vFailing[static_cast<std::size_t>(y) * stride + x]; };
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) == 0;
}

bool TexelOpacity::Opaque(int x0, int y0, int x1, int y1) const {
    return Query(m_XOpaque, x0, y0, x1, y1);
}

bool TexelOpacity::Blank(int x0, int y0, int x1, int y1) const {
    return Query(m_XBlank, x0, y0, x1, y1);
}

}  // namespace pf
