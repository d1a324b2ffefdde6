/*
 * Stores the frame's touches and answers hit tests and button clicks from them. Set() adds events
 * as they arrive, the UI then queries them, and CXMainScene::draw calls Release() at the end of
 * the frame. The public tests differ only in shape: each passes a rectangle or circle check to the
 * shared Touched() or Button(). Clicks that span frames live in the caller's CXButton, not here.
 */
#include "app/CXSystemDevice.h"

namespace {
constexpr float kDesignHeight = 720.0f;
}

CXSystemDevice::~CXSystemDevice() {
    Release();
}

void CXSystemDevice::Set(int phase, PVRTVec2 location, PVRTVec2 previousLocation) {
    auto* touch = new XTouchControl();
    touch->m_iPhase = phase;
    // Flips the y axis: an engine y of 700 becomes 20 from the top.
    touch->m_vPos = {location.x, kDesignHeight - location.y};
    touch->m_vPrevPos = {previousLocation.x, kDesignHeight - previousLocation.y};
    m_vecTouch.push_back(touch);
}

void CXSystemDevice::Release() {
    for (XTouchControl* touch : m_vecTouch) delete touch;
    m_vecTouch.clear();
}

// For pos.x 100 and size.x 50, t.x from 99 to 150 counts as inside.
bool CXSystemDevice::InRect(PVRTVec2 t, PVRTVec2 pos, PVRTVec2 size) {
    // The touch is a 1 x 1 square; touching edges count as inside.
    return !(pos.y + size.y < t.y || pos.x + size.x < t.x || t.x + 1.0f < pos.x || t.y + 1.0f < pos.y);
}

bool CXSystemDevice::InCircle(PVRTVec2 t, PVRTVec2 centre, float radius) {
    // Strictly less, so a touch exactly on the radius is outside, unlike the edges in InRect.
    return (t - centre).length() < radius;
}

template <typename Inside>
int CXSystemDevice::Touched(int phase, XTouchControl* out, Inside inside) const {
    bool seen = false;
    for (const XTouchControl* touch : m_vecTouch) {
        // phase is a bit mask: BEGAN | MOVED accepts either kind.
        if (!(touch->m_iPhase & phase)) continue;
        seen = true;
        // Copied before the hit test, so out holds the inside touch or, if none is inside, the
        // last one of a matching phase. It is left unchanged when the result is 0.
        if (out) *out = *touch;
        if (inside(touch->m_vPos)) return ID_TOUCH_INSIDE;
    }
    // Both hit and miss are nonzero, so callers must compare with ID_TOUCH_INSIDE.
    return seen ? ID_TOUCH_OUTSIDE : 0;
}

template <typename Inside>
int CXSystemDevice::Button(CXButton* button, Inside inside) {
    if (!button) return 0;
    // Presses are handled before lifts, so a tap that begins and ends within one frame still
    // clicks.
    for (const XTouchControl* touch : m_vecTouch) {
        if (touch->m_iPhase == XTouchControl::ID_TOUCH_BEGAN && inside(touch->m_vPos)) {
            button->m_bPress = 1;
            button->m_vPress = touch->m_vPos;
            break;
        }
    }
    if (!button->m_bPress) return 0;
    bool ended = false;
    for (const XTouchControl* touch : m_vecTouch) {
        if (touch->m_iPhase != XTouchControl::ID_TOUCH_ENDED) continue;
        ended = true;
        // Only the distance from the press point counts, not whether the lift is on the button: 99
        // pixels away clicks, 100 does not.
        if ((touch->m_vPos - button->m_vPress).length() < kClickSlop) {
            *button = CXButton{};
            return 1;
        }
    }
    // Lifted too far away: the click is cancelled.
    if (ended) *button = CXButton{};
    // With no lift this frame the press stays pending in the button for the next one.
    return 0;
}

int CXSystemDevice::IsTouched(int phase, PVRTVec2 pos, PVRTVec2 size, XTouchControl* out) {
    return Touched(phase, out, [&](PVRTVec2 t) { return InRect(t, pos, size); });
}

int CXSystemDevice::IsTouchedEx(int phase, PVRTVec2 centre, float radius, XTouchControl* out) {
    return Touched(phase, out, [&](PVRTVec2 t) { return InCircle(t, centre, radius); });
}

int CXSystemDevice::IsButton(CXButton* button, PVRTVec2 pos, PVRTVec2 size, int) {
    return Button(button, [&](PVRTVec2 t) { return InRect(t, pos, size); });
}

int CXSystemDevice::IsButtonEx(CXButton* button, PVRTVec2 centre, float radius) {
    return Button(button, [&](PVRTVec2 t) { return InCircle(t, centre, radius); });
}
