// The ".sdf" sprite definition reader: little-endian, packed, 32-bit signed
// numbers. A header, then per animation a frame-info header and its frames,
// each frame followed by its modules, then one trailer record per animation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXTextureLoader.h"

namespace {

constexpr size_t kHeaderSize = 20;
constexpr size_t kHeaderCountAt = 1;
constexpr size_t kHeaderScaleAt = 13;
constexpr size_t kAniHeaderSize = 48;
constexpr size_t kAniFrameCountAt = 16;
constexpr size_t kFrameSize = 76;
constexpr size_t kModuleSize = 76;
constexpr size_t kTrailerSize = 24;
constexpr size_t kTrailerDelayAt = 20;

// Lengths are stored at the export scale p (percent): value x 1024 / D.
constexpr int kNaturalScale = 100;
constexpr std::int64_t kUnit = 1024;
constexpr int kScaleBase = 10000;

// Values the editor writes for "none".
constexpr int kNoneBelow = -1000;   // shear, lean, module scale below this
constexpr int kNoneAngle = 10000;   // frame angle
constexpr int kNoneColour = 10000;  // module colour code

int readInt(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<int>(u);
}

std::int64_t divisor(int p) {
    if (p == kNaturalScale) return kUnit;
    if (p == 0) return 0;
    return (static_cast<std::int64_t>(kScaleBase / p) * kUnit) / kNaturalScale;
}

class XSdfScale {
public:
    explicit XSdfScale(int p) : m_iDivisor(divisor(p)) {}
    int operator()(int v) const {
        if (m_iDivisor == 0) return 0;
        const std::int64_t scaled = static_cast<std::int64_t>(v) * kUnit / m_iDivisor;
        return static_cast<int>(std::clamp<std::int64_t>(scaled, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }

private:
    std::int64_t m_iDivisor;
};

int noneBelow(int v) {
    return v < kNoneBelow ? 0 : v;
}

// Reads records front to back; a record is taken only when it is whole.
class XSdfCursor {
public:
    XSdfCursor(const std::vector<unsigned char>& data, size_t at) : m_vecData(data), m_iAt(at) {}
    size_t At() const { return m_iAt; }
    size_t Size() const { return m_vecData.size(); }
    size_t Records(size_t recordSize) const { return (m_vecData.size() - m_iAt) / recordSize; }
    // The next record of `size` bytes, or null when the data ends first.
    const unsigned char* Take(size_t size) {
        if (m_vecData.size() - m_iAt < size) return nullptr;
        const unsigned char* record = m_vecData.data() + m_iAt;
        m_iAt += size;
        return record;
    }

private:
    const std::vector<unsigned char>& m_vecData;
    size_t m_iAt;
};

void readFrame(const unsigned char* r, const XSdfScale& scaled, _tVXSPRITEFRAME& f) {
    f.m_iOffsetX = scaled(readInt(r + 16));
    f.m_iOffsetY = scaled(readInt(r + 20));
    f.m_iModuleStart = readInt(r + 24);
    f.m_iModuleEnd = readInt(r + 28);
    f.m_iShear = noneBelow(readInt(r + 32));
    f.m_iFlip = readInt(r + 36);
    const int angle = readInt(r + 40);
    f.m_iAngle = (angle == kNoneAngle || angle < 0) ? 0 : angle;
    f.m_iBoxLeft = scaled(readInt(r + 44));
    f.m_iShiftX = scaled(readInt(r + 48));
    f.m_iBoxTop = scaled(readInt(r + 52));
    f.m_iShiftY = scaled(readInt(r + 56));
    f.m_iBoxRight = scaled(readInt(r + 60));
    f.m_iScale = scaled(readInt(r + 64));
    f.m_iBoxBottom = scaled(readInt(r + 68));
    f.m_iReserved = scaled(readInt(r + 72));
}

void readModule(const unsigned char* r, const XSdfScale& scaled, _tVXSPRITEMODULE& m) {
    m.m_iSrcLeft = scaled(readInt(r + 0));
    m.m_iSrcTop = scaled(readInt(r + 4));
    m.m_iSrcRight = scaled(readInt(r + 8));
    m.m_iSrcBottom = scaled(readInt(r + 12));
    m.m_iOffsetX = scaled(readInt(r + 16));
    m.m_iOffsetY = scaled(readInt(r + 20));
    m.m_iAngle = std::max(0, readInt(r + 24));
    m.m_iLean = noneBelow(readInt(r + 28));
    m.m_iMirrorY = readInt(r + 32);
    m.m_iMirrorX = readInt(r + 36);
    const int colour = readInt(r + 40);
    m.m_iColorCode = colour == kNoneColour ? 0 : colour;
    m.m_iScale = noneBelow(readInt(r + 64));
}

// Why reading stopped before the end of the definition.
enum class XSdfStop { None, DataEnds, NegativeCount };

// One frame record with its modules. The caller drops the frame when this
// stops: the data ends inside it. A module range that runs backwards or
// counts past the int range (the two ends are any 32-bit values, so their
// difference needs 64 bits) leaves the frame without modules.
XSdfStop readFrameWithModules(XSdfCursor& in, const XSdfScale& scaled, _tVXSPRITEFRAME& f) {
    const unsigned char* record = in.Take(kFrameSize);
    if (!record) return XSdfStop::DataEnds;
    readFrame(record, scaled, f);
    const std::int64_t count = std::int64_t{f.m_iModuleEnd} - f.m_iModuleStart;
    if (count == 0) {
        pf::log("iCurrentModuleTotal (%d) \n", 0);
        return XSdfStop::None;
    }
    if (count < 0 || count > std::numeric_limits<int>::max()) {
        pf::log("Warning: CXTextureLoader::SDF: module range %d to %d, the frame keeps no modules", f.m_iModuleStart,
                f.m_iModuleEnd);
        return XSdfStop::None;
    }
    const int total = static_cast<int>(count);
    if (in.Records(kModuleSize) < static_cast<size_t>(total)) return XSdfStop::DataEnds;
    f.m_nModules = total;
    f.m_pModules = new _tVXSPRITEMODULE[total];
    for (int i = 0; i < total; ++i) readModule(in.Take(kModuleSize), scaled, f.m_pModules[i]);
    return XSdfStop::None;
}

// The frames of one animation; the count kept is the number read whole.
XSdfStop readFrames(XSdfCursor& in, const XSdfScale& scaled, int declared, _tVXSPRITEANI& ani) {
    // No more frames than records the data could still hold.
    const int room = static_cast<int>(std::min<size_t>(in.Records(kFrameSize), static_cast<size_t>(declared)));
    ani.m_pFrame = new _tVXSPRITEFRAME[room];
    for (int i = 0; i < declared; ++i) {
        if (i >= room) return XSdfStop::DataEnds;
        const XSdfStop stop = readFrameWithModules(in, scaled, ani.m_pFrame[i]);
        if (stop != XSdfStop::None) {
            ani.m_pFrame[i] = _tVXSPRITEFRAME{};
            return stop;
        }
        ani.m_nFrameCount = i + 1;
    }
    return XSdfStop::None;
}

XSdfStop readAnimations(XSdfCursor& in, const XSdfScale& scaled, int index, int count, _tVXSPRITE& spr) {
    for (int a = 0; a < count; ++a) {
        const unsigned char* header = a < spr.m_nAni ? in.Take(kAniHeaderSize) : nullptr;
        if (!header) {
            spr.m_nAni = a;
            return XSdfStop::DataEnds;
        }
        const int frames = readInt(header + kAniFrameCountAt);
        if (frames == 0) {
            pf::log("(%d) (%d) FrameInfoHeader.nFrameCount (%d) \n", index, a, 0);
            continue;
        }
        if (frames < 0) {
            spr.m_nAni = a;
            return XSdfStop::NegativeCount;
        }
        const XSdfStop stop = readFrames(in, scaled, frames, spr.m_pAni[a]);
        if (stop != XSdfStop::None) {
            spr.m_nAni = a + 1;
            return stop;
        }
    }
    for (int a = 0; a < count; ++a) {
        const unsigned char* trailer = in.Take(kTrailerSize);
        if (!trailer) return XSdfStop::DataEnds;
        spr.m_pAni[a].m_iFrameDelay = readInt(trailer + kTrailerDelayAt);
    }
    return XSdfStop::None;
}

}  // namespace

_tVXSPRITE* CXTextureLoader::SDF(const std::string& name, _tVXSPRITE* array, int index) {
    if (name.empty() || !array || index < 0) return nullptr;
    const auto& files = pf::Director::get().services().files;
    std::vector<unsigned char> data;
    if (!files || !files->readFile(name + ".sdf", data) || data.empty()) return nullptr;
    if (data.size() < kHeaderSize) {
        pf::log("Warning: CXTextureLoader::SDF %s.sdf: %zu bytes, shorter than its header", name.c_str(), data.size());
        return nullptr;
    }
    const int count = readInt(data.data() + kHeaderCountAt);
    if (count == 0) {
        pf::log("SprFileHeader.nSprCount (%d) \n", 0);
        return nullptr;
    }
    if (count < 0) {
        pf::log("Warning: CXTextureLoader::SDF %s.sdf: negative animation count %d", name.c_str(), count);
        return nullptr;
    }

    _tVXSPRITE& spr = array[index];
    const int p = readInt(data.data() + kHeaderScaleAt);
    const XSdfScale scaled(p);
    XSdfCursor in(data, kHeaderSize);
    // No more animations than frame-info headers the data could hold.
    spr.m_nAni = static_cast<int>(std::min<size_t>(in.Records(kAniHeaderSize), static_cast<size_t>(count)));
    spr.m_iScale = p;
    spr.m_pAni = new _tVXSPRITEANI[spr.m_nAni];

    const XSdfStop stop = readAnimations(in, scaled, index, count, spr);
    if (stop != XSdfStop::None)
        pf::log("Warning: CXTextureLoader::SDF %s.sdf: %s at byte %zu of %zu; kept %d animations of whole frames",
                name.c_str(), stop == XSdfStop::DataEnds ? "data ends" : "negative count", in.At(), in.Size(),
                spr.m_nAni);
    return array;
}
