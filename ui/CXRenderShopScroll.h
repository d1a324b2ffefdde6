#pragma once

#include "platform/PVRTVec.h"

class CXSystemDevice;

// Drag scrolling of a shop list along one axis: a drag moves the list by
// 1.65 times the finger's motion, a fling coasts and slows by 1.5 pixels a
// frame, a short touch settles after three frames.
struct XDragScroll {
    float* offset;    // the list offset, design pixels
    float* drag;      // velocity, settle counter, released flag
    int* dragging;    // set on every frame the finger moves in the area
    int* cancelled;   // cleared by a drag of more than kTapSlop (a tap, or the self-scrolling)
    bool beganArms;   // a touch beginning in the area sets `cancelled` again (a new tap)
    bool vertical;
    // Every move settles and holds the list, not only one past the slop.
    bool settleOnAnyMove;
    PVRTVec2 pos, size;  // the area touches count in
};

namespace CXRenderShopScroll {

constexpr float kDragGain = 1.65f;
constexpr float kTapSlop = 2.0f;      // pixels a frame; up to this a touch is a tap
constexpr float kCoastBrake = 1.5f;   // pixels a frame, each frame
constexpr int kSettleFrames = 3;

// One frame of the drag steps.
void Move(CXSystemDevice& device, const XDragScroll& scroll);

// Moves `offset` by at most `step` toward `target`.
float Toward(float offset, float target, float step);

}  // namespace CXRenderShopScroll
