/*
 * Feeds made-up touches to CXSystemDevice and checks its hit tests and button clicks. Set adds to
 * a list that the queries read without emptying it, and Release clears it, so tests call Release
 * between frames. A press waiting for its lift stays in the caller's CXButton, which must be the
 * same object from frame to frame.
 */
#include <gtest/gtest.h>

#include "app/CXSystemDevice.h"

namespace {

constexpr int kBegan = XTouchControl::ID_TOUCH_BEGAN;
constexpr int kMoved = XTouchControl::ID_TOUCH_MOVED;
constexpr int kEnded = XTouchControl::ID_TOUCH_ENDED;

// Feeds a touch given in design coordinates (y down), as the touch
// callbacks would after the engine's y-up conversion.
void touch(CXSystemDevice& device, int phase, float x, float y) {
    // Set flips y again, so the two cancel: y 100 goes in as 620 and is stored as 100.
    device.Set(phase, {x, 720.0f - y}, {x, 720.0f - y});
}

TEST(TouchDevice, SetFlipsEngineCoordinatesToDesign) {
    CXSystemDevice device;
    device.Set(kBegan, {100.0f, 700.0f}, {90.0f, 690.0f});
    ASSERT_EQ(device.Touches().size(), 1u);
    EXPECT_FLOAT_EQ(device.Touches()[0]->m_vPos.y, 20.0f);
    EXPECT_FLOAT_EQ(device.Touches()[0]->m_vPrevPos.y, 30.0f);
    device.Release();
    EXPECT_TRUE(device.Touches().empty());
}

struct RectCase {
    const char* name;
    float x, y;
    bool inside;
};

// With x 100 and width 50, hits run from 99 to 150 inclusive, so 98.5 and 150.5 both miss.
TEST(TouchDevice, RectangleHitIncludesEdgesAndTheOnePixelTouchSquare) {
    // Rectangle (100, 100, 50, 40).
    const RectCase cases[] = {
        {"centre", 125, 120, true},      {"right edge x+w", 150, 120, true},
        {"left, x-1", 99, 120, true},    {"past right", 150.5f, 120, false},
        {"x-1.5", 98.5f, 120, false},    {"bottom edge y+h", 125, 140, true},
        {"top, y-1", 125, 99, true},     {"below", 125, 141, false},
        {"corner x-1 y-1", 99, 99, true},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CXSystemDevice::InRect({c.x, c.y}, {100, 100}, {50, 40}), c.inside);
    }
}

TEST(TouchDevice, IsTouchedTellsInsideElsewhereAndNothing) {
    CXSystemDevice device;
    EXPECT_EQ(device.IsTouched(kEnded, {0, 0}, {100, 100}, nullptr), 0);
    touch(device, kEnded, 500, 500);
    XTouchControl seen;
    // A touch of the asked phase that misses still fills seen; 0 means there was no such touch.
    EXPECT_EQ(device.IsTouched(kEnded, {0, 0}, {100, 100}, &seen), CXSystemDevice::ID_TOUCH_OUTSIDE);
    EXPECT_FLOAT_EQ(seen.m_vPos.x, 500.0f);
    // A phase that is not asked for is not counted at all.
    EXPECT_EQ(device.IsTouched(kBegan, {0, 0}, {100, 100}, nullptr), 0);
    touch(device, kMoved, 50, 50);
    EXPECT_EQ(device.IsTouched(kBegan | kMoved, {0, 0}, {100, 100}, nullptr), CXSystemDevice::ID_TOUCH_INSIDE);
    // The rim is outside: from (50, 50) to (50, 60) is 10, equal to the radius, while (50, 59) is
    // 9 away.
    EXPECT_EQ(device.IsTouchedEx(kMoved, {50, 60}, 10.0f, nullptr), CXSystemDevice::ID_TOUCH_OUTSIDE);
    EXPECT_EQ(device.IsTouchedEx(kMoved, {50, 59}, 10.0f, nullptr), CXSystemDevice::ID_TOUCH_INSIDE);
}

struct ClickCase {
    const char* name;
    float beginX, endX;  // y stays 100; the button is (50, 50, 100, 100)
    bool sameFrame;
    int expected;
};

TEST(TouchDevice, ButtonClicksWhenTheFingerLiftsNearWhereItWentDown) {
    // A lift is judged by its distance from the press, not by the rectangle, which ends at x 150:
    // 199 lies beyond it but is 99 from 100, so it clicks.
    const ClickCase cases[] = {
        {"tap in one frame", 100, 100, true, 1},
        {"lift 99 px away", 100, 199, false, 1},
        {"lift 100 px away cancels", 100, 200, false, 0},
        {"begin outside, slide on", 300, 100, false, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXSystemDevice device;
        CXButton button;
        int clicked = 0;
        touch(device, kBegan, c.beginX, 100);
        if (!c.sameFrame) {
            // This poll must come before Release, or the press would be cleared unseen.
            clicked += device.IsButtonA(&button, {50, 50}, {100, 100});
            device.Release();
        }
        touch(device, kEnded, c.endX, 100);
        clicked += device.IsButtonA(&button, {50, 50}, {100, 100});
        EXPECT_EQ(clicked, c.expected);
        EXPECT_EQ(button.m_bPress, 0);
    }
}

TEST(TouchDevice, PendingPressSurvivesFramesWithoutARelease) {
    CXSystemDevice device;
    CXButton button;
    touch(device, kBegan, 100, 100);
    EXPECT_EQ(device.IsButtonA(&button, {50, 50}, {100, 100}), 0);
    device.Release();
    EXPECT_EQ(device.IsButtonA(&button, {50, 50}, {100, 100}), 0);  // empty frame
    EXPECT_EQ(button.m_bPress, 1);
    touch(device, kMoved, 120, 100);
    EXPECT_EQ(device.IsButtonA(&button, {50, 50}, {100, 100}), 0);
    EXPECT_EQ(button.m_bPress, 1);
    device.Release();
    // A second finger lifting near the press point completes the click.
    touch(device, kEnded, 400, 400);
    // About 14 px from the press; the far lift listed before it neither clicks nor cancels.
    touch(device, kEnded, 110, 110);
    EXPECT_EQ(device.IsButtonA(&button, {50, 50}, {100, 100}), 1);
    EXPECT_EQ(device.IsButton(nullptr, {50, 50}, {100, 100}, 0), 0);
}

TEST(TouchDevice, CircularButton) {
    CXSystemDevice device;
    CXButton button;
    touch(device, kBegan, 200, 200);
    touch(device, kEnded, 205, 200);
    EXPECT_EQ(device.IsButtonEx(&button, {200, 230}, 30.0f), 0);  // distance 30 is outside
    // Distance 29, so this press counts. The earlier lift is still listed and completes the click
    // in the same call, although it was fed first.
    touch(device, kBegan, 200, 201);
    EXPECT_EQ(device.IsButtonEx(&button, {200, 230}, 30.0f), 1);
}

}  // namespace
