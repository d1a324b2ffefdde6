#pragma once

#include <map>
#include <string>
#include <vector>

namespace pf {

// Where a screen's images go when they share GL textures (pages), so that
// quads of different images can go out in one draw call. Images are packed
// tallest first, each where it ends highest, with a border of `gutter` texels that
// repeats its edge texels: a bilinear sample up to gutter - 0.5 texels past
// the image's edge reads what a texture clamped to that edge would give.
// Pages of a few widths up to the side are tried; the fewest textures, then
// the fewest texels, win.
struct PagePlan {
    struct XImage {
        std::string file;
        int width = 0;
        int height = 0;
    };
    struct XRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const XRect&) const = default;
    };
    struct XPlace {
        int page = 0;
        int left = 0;  // the image's first texel in the page, inside its gutter
        int top = 0;
    };
    struct XPage {
        int width = 0;
        int height = 0;
        std::vector<XRect> gaps;  // texels no image or gutter covers
    };

    // A page made earlier: its size, and the boxes (gutters included) its
    // images still take.
    struct XMade {
        int width = 0;
        int height = 0;
        std::vector<XRect> taken;
    };

    // Images larger than half a page either way, or left alone on a page,
    // are not placed (they get textures of their own).
    static PagePlan Make(const std::vector<XImage>& images, int side, int gutter);
    // Places for what fits of `images` in the room pages made earlier leave,
    // tallest first, each where the least of the room around it is left
    // over: by file, with the page an index into `made`. What does not fit
    // is not placed.
    static std::map<std::string, XPlace> Fit(const std::vector<XImage>& images, const std::vector<XMade>& made,
                                             int gutter);

    std::map<std::string, XPlace> places;
    std::vector<XPage> pages;
};

}  // namespace pf
