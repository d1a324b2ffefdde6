#pragma once

#include <vector>

// A contact sheet of a run: small copies of frames spread over the whole
// run, laid out in a grid. The run's length is not known beforehand, so the
// sheet samples at a fixed period and, when its store is full, keeps every
// second sample and doubles the period.
class CXBotSheet {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
    static constexpr int kThumbWidth = 240;   // pixels
    static constexpr int kThumbHeight = 135;

    // Whether the frame should be offered (its pixels read).
    bool Wants(unsigned frame) const;
    // A frame's RGBA8 pixels, rows top to bottom; `last` marks the run's final frame, always kept.
    void Offer(unsigned frame, int width, int height, const std::vector<unsigned char>& rgba, bool last = false);
    // The sheet: kColumns x kRows thumbnails, the frames evenly spread, the
    // last one in the final place; empty spaces stay black.
    std::vector<unsigned char> Compose(int& width, int& height) const;
    int Samples() const { return static_cast<int>(m_vThumbs.size()); }

private:
    static constexpr int kStore = 2 * kColumns * kRows;
    struct Thumb {
        unsigned frame;
        std::vector<unsigned char> rgba;  // kThumbWidth x kThumbHeight
    };
    unsigned m_nPeriod = 30;
    std::vector<Thumb> m_vThumbs;
    std::vector<unsigned char> m_vLast;
};
