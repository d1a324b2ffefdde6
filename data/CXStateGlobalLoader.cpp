#include "data/CXStateGlobalLoader.h"

#include "data/CXSystemFiles.h"
#include "data/CXTokenizer.h"
#include "platform/Log.h"

// The values the packaged table ships with, for a 1280 x 720 view of
// 54-unit cells: enemies appear between the create window and the update
// window, and freeze (then go) once they fall outside the delete window.
const XClipping CXStateGlobalLoader::kDefaultClipping = {
    {1080.0f, 648.0f},  // 20 x 12 cells
    {918.0f, 540.0f},   // 17 x 10 cells
    {756.0f, 432.0f},   // 14 x 8 cells, just past the screen's half
    {756.0f, 486.0f},
    {270.0f, 432.0f},   // 5 x 8 cells: covers the largest boss
    300,                // 10 s
};

// Movement buttons bottom-left, the third button bottom-right, taps anywhere
// right of the movement buttons.
const XControl CXStateGlobalLoader::kDefaultControl = {
    {0.0f, 540.0f, 180.0f, 180.0f},
    {180.0f, 625.0f, 360.0f, 180.0f},
    {1100.0f, 540.0f, 180.0f, 180.0f},
    {360.0f, 100.0f, 920.0f, 620.0f},
};

namespace {

// What a sane setting lies within: windows and rectangles in world units or
// design pixels; counts and lengths in frames (two minutes at most). The
// tile window and the fade turn these into cell counts and divisors.
struct XSettingRange {
    double low, high;
};
constexpr XSettingRange kLengthRange{0.0, 100000.0};
constexpr XSettingRange kFramesRange{1.0, 3600.0};

// One set of the 35 numbers.
struct XGlobalSet {
    XClipping clipping;
    XControl control;
    std::array<float, 3> spare3{};
    std::array<float, 4> spare4{};
    float fadeTick = 0.0f;
};

// Reads the 35 numbers in file order, each read one kept in its range. False
// when the text ended inside the set; the missing numbers stay 0.
bool readSet(CXTokenizer& in, XGlobalSet& set) {
    bool whole = true;
    int position = 0;  // of the number in the set, from 1
    auto number = [&](float& v, XSettingRange range) {
        ++position;
        if (!in.ReadFloat(v)) {
            whole = false;
            return;
        }
        v = static_cast<float>(CXStateGlobalLoader::ClampSetting(position, v, range.low, range.high));
    };
    auto vec2 = [&](PVRTVec2& v) {
        number(v.x, kLengthRange);
        number(v.y, kLengthRange);
    };
    auto vec4 = [&](PVRTVec4& v) {
        number(v.x, kLengthRange);
        number(v.y, kLengthRange);
        number(v.z, kLengthRange);
        number(v.w, kLengthRange);
    };
    vec2(set.clipping.vMapSort);
    vec2(set.clipping.vDeleteEnemy);
    vec2(set.clipping.vCreateEnemy);
    vec2(set.clipping.vRender);
    vec2(set.clipping.vCollide);
    ++position;
    if (in.ReadInt(set.clipping.iClipDeleteEnemy))
        set.clipping.iClipDeleteEnemy = static_cast<int>(CXStateGlobalLoader::ClampSetting(
            position, set.clipping.iClipDeleteEnemy, kFramesRange.low, kFramesRange.high));
    else
        whole = false;
    vec4(set.control.vMoveButton);
    vec4(set.control.vMoveDraw);
    vec4(set.control.vThirdButton);
    vec4(set.control.vTapArea);
    for (float& f : set.spare3) whole = in.ReadFloat(f) && whole;
    for (float& f : set.spare4) whole = in.ReadFloat(f) && whole;
    position += static_cast<int>(set.spare3.size() + set.spare4.size());
    number(set.fadeTick, kFramesRange);
    return whole;
}

}  // namespace

CXStateGlobalLoader::CXStateGlobalLoader() { Load("state_global"); }

void CXStateGlobalLoader::Load(std::string name) {
    const std::optional<std::string> text = CXSystemFiles::Load(name);
    if (!text) {
        pf::log("Error CXStateGlobalLoader::Load ");
        return;
    }
    LoadData(*text);
}

void CXStateGlobalLoader::LoadData(const std::string& text) {
    CXTokenizer in(text);
    pf::log("#start ");
    XGlobalSet chosen;
    bool found = false;     // a set is chosen
    bool complete = false;  // ... and it is complete
    while (!in.AtEnd()) {
        if (in.Peek() == CXTokenizer::kEndMarker) {
            pf::log("#end ");
            break;
        }
        XGlobalSet set;
        const bool whole = readSet(in, set);
        // A later set replaces the previous one; a cut-short set only stands
        // when no complete set came before it.
        if (whole || !complete) {
            chosen = set;
            found = true;
            complete = whole;
        }
        if (!whole) {
            pf::log("Error CXStateGlobalLoader::LoadData: the text ends inside a set of 35 numbers ");
            break;
        }
    }
    if (!found) {
        pf::log("Error CXStateGlobalLoader::LoadData: no settings ");
        return;
    }
    m_pXClipping = std::make_unique<XClipping>(chosen.clipping);
    m_pXControl = std::make_unique<XControl>(chosen.control);
    m_pfSpare3 = std::make_unique<std::array<float, 3>>(chosen.spare3);
    m_pfSpare4 = std::make_unique<std::array<float, 4>>(chosen.spare4);
    m_pfFadeTick = std::make_unique<float>(chosen.fadeTick);
}

double CXStateGlobalLoader::ClampSetting(int position, double value, double low, double high) {
    if (value >= low && value <= high) return value;
    const double kept = value > high ? high : low;  // NaN fails both tests and takes `low`
    pf::log("Warning CXStateGlobalLoader::LoadData: number %d of the set is %g, outside %g to %g; %g is used ", position,
            value, low, high, kept);
    return kept;
}

float CXStateGlobalLoader::GetFadeTick() const {
    return (m_pfFadeTick && *m_pfFadeTick > 0.0f) ? *m_pfFadeTick : kDefaultFadeTick;
}
