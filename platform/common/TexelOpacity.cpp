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
    std::size_t translucent = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) translucent += rgba[i] != kOpaqueAlpha;
    const std::size_t texels = static_cast<std::size_t>(width) * height;
    out->m_bAll = translucent == 0;
    out->m_bNone = translucent == texels;
    if (out->m_bAll || out->m_bNone) return out;

    const std::size_t stride = static_cast<std::size_t>(width) + 1;
    out->m_vTranslucent.assign(stride * (static_cast<std::size_t>(height) + 1), 0);
    for (int y = 0; y < height; ++y) {
        std::uint32_t row = 0;
        const unsigned char* alpha = &rgba[static_cast<std::size_t>(y) * width * 4 + 3];
        std::uint32_t* above = &out->m_vTranslucent[static_cast<std::size_t>(y) * stride];
        std::uint32_t* here = above + stride;
        for (int x = 0; x < width; ++x) {
            row += alpha[static_cast<std::size_t>(x) * 4] != kOpaqueAlpha;
            here[x + 1] = above[x + 1] + row;
        }
    }
    return out;
}

bool TexelOpacity::Opaque(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_iWidth);
    y1 = std::min(y1, m_iHeight);
    if (x0 >= x1 || y0 >= y1 || m_bNone) return false;
    if (m_bAll) return true;
    const std::size_t stride = static_cast<std::size_t>(m_iWidth) + 1;
    auto at = [&](int x, int y) { return m_vTranslucent[static_cast<std::size_t>(y) * stride + x]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == 0;
}

}  // namespace pf
