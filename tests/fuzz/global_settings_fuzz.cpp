// The global settings: whatever the text, the windows, the controls and the
// fade length the game reads are finite, and the fade length is positive.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/CXStateGlobalLoader.h"
#include "fuzz_support.h"

namespace {

bool Finite(const PVRTVec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const PVRTVec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    CXStateGlobalLoader settings;
    settings.LoadData(fuzz::Text(data, size));

    const XClipping& clip = settings.GetClipping();
    FUZZ_CHECK(Finite(clip.vMapSort) && Finite(clip.vDeleteEnemy) && Finite(clip.vCreateEnemy));
    FUZZ_CHECK(Finite(clip.vRender) && Finite(clip.vCollide));
    const XControl& control = settings.GetControl();
    FUZZ_CHECK(Finite(control.vMoveButton) && Finite(control.vMoveDraw));
    FUZZ_CHECK(Finite(control.vThirdButton) && Finite(control.vTapArea));
    const float fade = settings.GetFadeTick();
    FUZZ_CHECK(std::isfinite(fade) && fade > 0.0f);
    return 0;
}
