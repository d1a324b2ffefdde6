/*
 * Turns touches in a list's area into changes of its offset, one call a frame. All state lives
 * with the caller: the began, moved and ended steps set the velocity and flags, then either the
 * coasting or the settle count runs on them.
 */
#include "ui/CXRenderShopScroll.h"

#include <cmath>

#include "app/CXSystemDevice.h"

namespace CXRenderShopScroll {

void Move(CXSystemDevice& device, const XDragScroll& scroll) {
    float& v = scroll.drag[0];
    float& settle = scroll.drag[1];
    float& released = scroll.drag[2];
    XTouchControl touch;
    // A new touch stops a coasting list at once.
    if (device.IsTouched(XTouchControl::ID_TOUCH_BEGAN, scroll.pos, scroll.size, &touch) == CXSystemDevice::ID_TOUCH_INSIDE) {
        v = 0.0f;
        released = 0.0f;
        if (scroll.beganArms) *scroll.cancelled = 1;
    }
    if (device.IsTouched(XTouchControl::ID_TOUCH_MOVED, scroll.pos, scroll.size, &touch) == CXSystemDevice::ID_TOUCH_INSIDE) {
        v = (scroll.vertical ? touch.m_vPos.y - touch.m_vPrevPos.y : touch.m_vPos.x - touch.m_vPrevPos.x) * kDragGain;
        *scroll.dragging = 1;
        if (scroll.settleOnAnyMove) {
            settle = 1.0f;
            released = 0.0f;
        }
        // The slop is compared after the gain: 1 pixel of finger motion gives 1.65 and leaves the
        // list still, 2 pixels give 3.3 and move it.
        if (std::fabs(v) > kTapSlop) {
            settle = 1.0f;
            released = 0.0f;
            *scroll.offset += v;
            *scroll.cancelled = 0;
        }
    }
    if (device.IsTouched(XTouchControl::ID_TOUCH_ENDED, scroll.pos, scroll.size, &touch) == CXSystemDevice::ID_TOUCH_INSIDE) {
        released = 1.0f;
        if (std::fabs(v) < kTapSlop) {
            v = 0.0f;
            released = 0.0f;
        }
    }
    if (released != 0.0f) {
        v = Toward(v, 0.0f, kCoastBrake);
        if (std::fabs(v) < kCoastBrake) v = 0.0f;
        *scroll.offset += v;
        return;
    }
    // A finger that rests before lifting loses its speed here, so the release does not fling the
    // list.
    if (settle != 0.0f && ++settle > static_cast<float>(kSettleFrames)) {
        v = 0.0f;
        settle = 0.0f;
        released = 0.0f;
    }
}

// Lands on the target instead of passing it: from 50 toward 5 by 51.5 gives 5, not -1.5.
float Toward(float offset, float target, float step) {
    if (offset > target) return offset - step < target ? target : offset - step;
    if (offset < target) return offset + step > target ? target : offset + step;
    return offset;
}

}  // namespace CXRenderShopScroll
