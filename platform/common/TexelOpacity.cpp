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
constexpr int kWordBits = 64;
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Bits [from, to) of a word set, 0 <= from < to <= 64.
std::uint64_t bitRange(int from, int to) {
    const std::uint64_t below = to == kWordBits ? kAllBits : (std::uint64_t{1} << to) - 1;
    return below & ~((std::uint64_t{1} << from) - 1);
}
}  // namespace

std::shared_ptr<const TexelOpacity> TexelOpacity::Scan(const std::vector<unsigned char>& rgba, int width,
                                                        int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return nullptr;
    auto out = std::make_shared<TexelOpacity>();
    out->m_iWidth = width;
    out->m_iHeight = height;
    out->m_nColumns = (width + kBlock - 1) / kBlock;
    out->m_nRows = (height + kBlock - 1) / kBlock;
    out->m_nWords = (width + kWordBits - 1) / kWordBits;
    // Per block: 1 while every texel passed so far; per texel: a bit.
    const std::size_t blocks = static_cast<std::size_t>(out->m_nColumns) * out->m_nRows;
    std::vector<unsigned char> opaque(blocks, 1), blank(blocks, 1);
    const std::size_t words = static_cast<std::size_t>(out->m_nWords) * height;
    std::vector<std::uint64_t> opaqueBits(words, 0), blankBits(words, 0);
    // Raw pointers and one block's texels of a row at a time: every image
    // loaded passes through here, in unoptimised builds too.
    const unsigned char* texel = rgba.data();
    for (int y = 0; y < height; ++y) {
        unsigned char* opaqueRow = opaque.data() + static_cast<std::size_t>(y / kBlock) * out->m_nColumns;
        unsigned char* blankRow = blank.data() + static_cast<std::size_t>(y / kBlock) * out->m_nColumns;
        std::uint64_t* opaqueWords = opaqueBits.data() + static_cast<std::size_t>(y) * out->m_nWords;
        std::uint64_t* blankWords = blankBits.data() + static_cast<std::size_t>(y) * out->m_nWords;
        for (int bx = 0; bx < out->m_nColumns; ++bx) {
            const int n = std::min(kBlock, width - bx * kBlock);
            // A texel a 32-bit word, alpha its top byte (RGBA bytes, little endian or not:
            // the mask keeps every byte but the alpha one set, either way).
            std::uint32_t alphaAll = ~std::uint32_t{0}, bitsAny = 0;
            std::uint64_t opaqueHere = 0, blankHere = 0;  // the block's n texels, bit 0 first
            for (int i = 0; i < n; ++i, texel += 4) {
                std::uint32_t word;
                std::memcpy(&word, texel, sizeof word);
                opaqueHere |= std::uint64_t{(word | kNotAlpha) == ~std::uint32_t{0}} << i;
                blankHere |= std::uint64_t{word == 0} << i;
                alphaAll &= word | kNotAlpha;
                bitsAny |= word;
            }
            opaqueRow[bx] &= alphaAll == ~std::uint32_t{0};
            blankRow[bx] &= bitsAny == 0;
            // kBlock divides 64: a block's texels never straddle two words.
            const int shift = (bx * kBlock) % kWordBits;
            opaqueWords[bx * kBlock / kWordBits] |= opaqueHere << shift;
            blankWords[bx * kBlock / kWordBits] |= blankHere << shift;
        }
    }
    out->Build(out->m_XOpaque, opaque, opaqueBits);
    out->Build(out->m_XBlank, blank, blankBits);
    return out;
}

void TexelOpacity::Build(XTable& table, const std::vector<unsigned char>& passing,
                         std::vector<std::uint64_t>& bits) const {
    const auto passed = static_cast<std::size_t>(std::count(passing.begin(), passing.end(), 1));
    table.m_bAllPass = passed == passing.size();
    if (table.m_bAllPass) return;
    table.m_bNonePass = std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; });
    if (table.m_bNonePass) return;
    table.m_vPassing = std::move(bits);
    if (passed == 0) return;  // no block passes: only single texels are worth asking about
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
    if (!table.m_vFailing.empty()) {
        const int bx0 = x0 / kBlock, by0 = y0 / kBlock;
        const int bx1 = (x1 + kBlock - 1) / kBlock, by1 = (y1 + kBlock - 1) / kBlock;
        const std::size_t stride = static_cast<std::size_t>(m_nColumns) + 1;
        auto at = [&](int x, int y) { return table.m_vFailing[static_cast<std::size_t>(y) * stride + x]; };
        if (at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) == 0) return true;
    }
    return Exact(table, x0, y0, x1, y1);
}

// Texel by texel, 64 at a time; "no" for a rectangle too big to check cheaply.
bool TexelOpacity::Exact(const XTable& table, int x0, int y0, int x1, int y1) const {
    const int w0 = x0 / kWordBits, w1 = (x1 - 1) / kWordBits;  // first and last word of a row
    if (static_cast<long>(w1 - w0 + 1) * (y1 - y0) > kExactWordsMax) return false;
    const std::uint64_t firstMask = bitRange(x0 % kWordBits, w0 == w1 ? (x1 - 1) % kWordBits + 1 : kWordBits);
    const std::uint64_t lastMask = bitRange(0, (x1 - 1) % kWordBits + 1);
    for (int y = y0; y < y1; ++y) {
        const std::uint64_t* row = table.m_vPassing.data() + static_cast<std::size_t>(y) * m_nWords;
        if ((row[w0] & firstMask) != firstMask) return false;
        for (int w = w0 + 1; w < w1; ++w)
            if (row[w] != kAllBits) return false;
        if (w1 != w0 && (row[w1] & lastMask) != lastMask) return false;
    }
    return true;
}

bool TexelOpacity::Opaque(int x0, int y0, int x1, int y1) const {
    return Query(m_XOpaque, x0, y0, x1, y1);
}

bool TexelOpacity::Blank(int x0, int y0, int x1, int y1) const {
    return Query(m_XBlank, x0, y0, x1, y1);
}

}  // namespace pf
