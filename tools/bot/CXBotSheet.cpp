/*
 * Collects thumbnails while a run goes on and lays them out in one RGBA image at the end. Offer
 * shrinks a wanted frame into m_vThumbs and thins that store when it fills, while the final frame
 * goes to m_vLast by itself. Compose then picks stored samples evenly and copies them row by row
 * into the grid.
 */
#include "tools/bot/CXBotSheet.h"

#include <algorithm>
#include <cstddef>

namespace {

// A box-filtered copy of `rgba` (width x height) at the thumbnail's size.
std::vector<unsigned char> Shrink(int width, int height, const std::vector<unsigned char>& rgba) {
    const int tw = CXBotSheet::kThumbWidth, th = CXBotSheet::kThumbHeight;
    std::vector<unsigned char> out(static_cast<size_t>(tw * th * 4), 0);
    // Too few pixels give a zeroed thumbnail of full size, so Compose can copy it without a length
    // check.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return out;
    for (int y = 0; y < th; ++y) {
        // The span holds at least one source row. With height 100, y = 0 would otherwise give 0 to
        // 0, and the average would divide by zero.
        const int y0 = y * height / th, y1 = std::max(y0 + 1, (y + 1) * height / th);
        for (int x = 0; x < tw; ++x) {
            const int x0 = x * width / tw, x1 = std::max(x0 + 1, (x + 1) * width / tw);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) out[(static_cast<size_t>(y) * tw + x) * 4 + c] = static_cast<unsigned char>(sum[c] / n);
        }
    }
    return out;
}

}  // namespace

bool CXBotSheet::Wants(unsigned frame) const {
    return frame % m_nPeriod == 0;
}

void CXBotSheet::Offer(unsigned frame, int width, int height, const std::vector<unsigned char>& rgba, bool last) {
    // The final frame skips the period test and is not counted by Samples().
    if (last) {
        m_vLast = Shrink(width, height, rgba);
        return;
    }
    if (!Wants(frame)) return;
    m_vThumbs.push_back({frame, Shrink(width, height, rgba)});
    if (static_cast<int>(m_vThumbs.size()) < kStore) return;
    // Full: keep the samples on the doubled period.
    m_nPeriod *= 2;
    // With frames 0, 30, ... 450 stored, the period becomes 60 and 0, 60, ... 420 stay: 8 of 16.
    std::erase_if(m_vThumbs, [this](const Thumb& t) { return t.frame % m_nPeriod != 0; });
}

std::vector<unsigned char> CXBotSheet::Compose(int& width, int& height) const {
    width = kColumns * kThumbWidth;
    height = kRows * kThumbHeight;
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    const int places = kColumns * kRows;
    std::vector<const std::vector<unsigned char>*> chosen;
    const int fromSamples = m_vLast.empty() ? places : places - 1;
    const int n = static_cast<int>(m_vThumbs.size());
    // With 15 samples and 7 places the picks are 0, 2, 4, 7, 9, 11 and 14.
    for (int i = 0; i < std::min(fromSamples, n); ++i) {
        // Evenly over the samples, the first one included.
        const int at = n <= fromSamples ? i : i * (n - 1) / std::max(fromSamples - 1, 1);
        chosen.push_back(&m_vThumbs[static_cast<size_t>(at)].rgba);
    }
    if (!m_vLast.empty()) chosen.push_back(&m_vLast);
    for (size_t k = 0; k < chosen.size(); ++k) {
        const int px = static_cast<int>(k % kColumns) * kThumbWidth, py = static_cast<int>(k / kColumns) * kThumbHeight;
        for (int y = 0; y < kThumbHeight; ++y)
            std::copy_n(chosen[k]->begin() + static_cast<std::ptrdiff_t>(y) * kThumbWidth * 4, kThumbWidth * 4,
                        sheet.begin() + (static_cast<std::ptrdiff_t>(py + y) * width + px) * 4);
    }
    return sheet;
}
