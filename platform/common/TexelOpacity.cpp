#include "platform/TexelOpacity.h"

#include <algorithm>
#include <cstddef>

namespace pf {

namespace {
constexpr unsigned char kOpaqueAlpha = 255;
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
    for (int y = 0; y < height; ++y) {
        const unsigned char* texel = &rgba[static_cast<std::size_t>(y) * width * 4];
        const std::size_t rowBlocks = static_cast<std::size_t>(y / kBlock) * out->m_nColumns;
        for (int x = 0; x < width; ++x, texel += 4) {
            const std::size_t b = rowBlocks + static_cast<std::size_t>(x / kBlock);
            opaque[b] &= texel[3] == kOpaqueAlpha;
            blank[b] &= (texel[0] | texel[1] | texel[2] | texel[3]) == 0;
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
