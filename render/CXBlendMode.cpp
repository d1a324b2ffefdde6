/*
 * Maps a mode number to a quad colour and a GL factor pair through one table of mode ranges.
 * Colour and Pair look up the same row, so a mode's colour and factors change together; numbers
 * outside the table share a fallback row, whose pair also serves plain rectangles.
 */
#include "render/CXBlendMode.h"

#include <GLES2/gl2.h>

namespace {

enum class XModeColour { White, HalfWhite, Given, WhiteAlpha, FadeStep };

// One inclusive range of modes; row() returns the first match, so ranges must not overlap.
struct XModeRow {
    int m_iFirst, m_iLast;
    XModeColour m_eColour;
    XBlendPair m_XPair;
};

constexpr float kOpaque = 255.0f;
// The renderer truncates colours to bytes, so this is drawn as 127.
constexpr float kHalfAlpha = 127.5f;

constexpr XModeRow kModes[] = {
    {CXBlendMode::ID_BLEND_OPAQUE, CXBlendMode::ID_BLEND_OPAQUE, XModeColour::White, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
    {CXBlendMode::ID_BLEND_HALF, CXBlendMode::ID_BLEND_HALF, XModeColour::HalfWhite,
     {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
    {CXBlendMode::ID_BLEND_TINT, CXBlendMode::ID_BLEND_TINT, XModeColour::Given, {GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA}},
    {CXBlendMode::ID_BLEND_ADD, CXBlendMode::ID_BLEND_ADD, XModeColour::WhiteAlpha, {GL_SRC_ALPHA, GL_ONE}},
    {CXBlendMode::ID_BLEND_FADE_FIRST, CXBlendMode::ID_BLEND_FADE_LAST, XModeColour::FadeStep,
     {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
};
// Every other mode, 19 and up or negative.
constexpr XModeRow kOtherMode = {0, 0, XModeColour::Given, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}};

const XModeRow& row(int mode) {
    for (const XModeRow& r : kModes)
        if (mode >= r.m_iFirst && mode <= r.m_iLast) return r;
    return kOtherMode;
}

}  // namespace

PVRTVec4 CXBlendMode::Colour(int mode, const PVRTVec4& colour, float alpha) {
    switch (row(mode).m_eColour) {
        case XModeColour::White: return {kOpaque, kOpaque, kOpaque, kOpaque};
        case XModeColour::HalfWhite: return {kOpaque, kOpaque, kOpaque, kHalfAlpha};
        case XModeColour::Given: return colour;
        case XModeColour::WhiteAlpha: return {kOpaque, kOpaque, kOpaque, alpha};
        case XModeColour::FadeStep:
            // Mode 4 gives alpha 0, mode 11 gives 7 * 255 / 15 = 119 and mode 18 gives 238: the
            // last fade step stops short of opaque.
            return {kOpaque, kOpaque, kOpaque, static_cast<float>(mode - ID_BLEND_FADE_FIRST) * kOpaque / kFadeSteps};
    }
    return colour;
}

XBlendPair CXBlendMode::Pair(int mode) {
    return row(mode).m_XPair;
}

XBlendPair CXBlendMode::RectPair() {
    return kOtherMode.m_XPair;
}
