// A ".sdf" sprite definition: read, then every frame and module the reader
// kept is walked the way the drawing code walks them, then freed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "render/CXSprite.h"
#include "render/CXTextureLoader.h"

namespace {

// Touches every kept record: ASan sees a count that overstates its array.
std::int64_t Walk(const _tVXSPRITE& spr) {
    std::int64_t sum = 0;
    FUZZ_CHECK(spr.m_nAni >= 0);
    for (int a = 0; a < spr.m_nAni; ++a) {
        const _tVXSPRITEANI& ani = spr.m_pAni[a];
        FUZZ_CHECK(ani.m_nFrameCount >= 0);
        sum += ani.m_iFrameDelay;
        for (int f = 0; f < ani.m_nFrameCount; ++f) {
            const _tVXSPRITEFRAME& frame = ani.m_pFrame[f];
            FUZZ_CHECK(frame.m_nModules >= 0);
            FUZZ_CHECK(frame.m_iAngle >= 0);
            sum += std::int64_t{frame.m_iBoxLeft} + frame.m_iBoxRight;
            for (int m = 0; m < frame.m_nModules; ++m) {
                FUZZ_CHECK(frame.m_pModules[m].m_iAngle >= 0);
                sum += frame.m_pModules[m].m_iSrcRight;
            }
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFiles* files = [] {
        fuzz::QuietLog();
        auto owned = std::make_unique<fuzz::MemoryFiles>();
        fuzz::MemoryFiles* raw = owned.get();
        pf::Director::get().services().files = std::move(owned);
        return raw;
    }();
    files->files["fuzz.sdf"].assign(data, data + size);
    auto* array = new _tVXSPRITE[1];
    if (CXTextureLoader::SDF("fuzz", array, 0)) Walk(array[0]);
    CXSprite::ReleaseSDF(array, 1);
    return 0;
}
