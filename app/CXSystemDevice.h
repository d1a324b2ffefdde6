#pragma once

#include <vector>

#include "platform/PVRTVec.h"

// One touch event of the current frame, design coordinates (y down).
struct XTouchControl {
    static constexpr int ID_TOUCH_BEGAN = 1;
    static constexpr int ID_TOUCH_MOVED = 2;
    static constexpr int ID_TOUCH_ENDED = 4;

    PVRTVec2 m_vPos;
    PVRTVec2 m_vPrevPos;
    int m_iPhase = 0;
};

// A button's pending press, kept by its UI between frames.
struct CXButton {
    int m_bPress = 0;
    PVRTVec2 m_vPress;
};

// Collects the touches delivered since the previous frame and answers the
// frame's questions about them; emptied at the end of every frame.
class CXSystemDevice {
public:
    // Touched inside, touched only elsewhere, not touched.
    static constexpr int ID_TOUCH_INSIDE = 1;
    static constexpr int ID_TOUCH_OUTSIDE = 5902;
    // A click completes when the finger lifts closer than this to where it
    // went down (design pixels).
    static constexpr float kClickSlop = 100.0f;

    ~CXSystemDevice();

    // Locations in engine coordinates (y up); stored flipped to y down.
    void Set(int phase, PVRTVec2 location, PVRTVec2 previousLocation);
    void Release();

    int IsTouched(int phase, PVRTVec2 pos, PVRTVec2 size, XTouchControl* out);
    int IsTouchedEx(int phase, PVRTVec2 centre, float radius, XTouchControl* out);
    int IsButton(CXButton* button, PVRTVec2 pos, PVRTVec2 size, int unused);
    int IsButtonA(CXButton* button, PVRTVec2 pos, PVRTVec2 size) { return IsButton(button, pos, size, 0); }
    int IsButtonEx(CXButton* button, PVRTVec2 centre, float radius);

    static bool InRect(PVRTVec2 touch, PVRTVec2 pos, PVRTVec2 size);
    static bool InCircle(PVRTVec2 touch, PVRTVec2 centre, float radius);

    const std::vector<XTouchControl*>& Touches() const { return m_vecTouch; }

private:
    template <typename Inside>
    int Touched(int phase, XTouchControl* out, Inside inside) const;
    template <typename Inside>
    int Button(CXButton* button, Inside inside);

    std::vector<XTouchControl*> m_vecTouch;  // owned, arrival order
};
