/*
 * Turns held keys and pad inputs into touches at the points of on-screen controls, so touch
 * listeners see them as fingers. kKeys maps a key to its control, and a control has one touch
 * shared by its keys: the first key down begins it and the last key up ends it. In between,
 * onFrame repeats it as a move, or cancels it once the map no longer has the control. Escape with
 * no point to touch becomes the back key instead.
 */
#include "platform/KeyTouches.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/Director.h"

namespace pf {

namespace {

struct KeyRow {
    HostKey key;
    const char* name;
    HeldControl control;
};

constexpr KeyRow kKeys[kHostKeyCount] = {
    {HostKey::Left, "left", HeldControl::Left},
    {HostKey::Right, "right", HeldControl::Right},
    {HostKey::A, "a", HeldControl::Left},
    {HostKey::D, "d", HeldControl::Right},
    {HostKey::Space, "space", HeldControl::Jump},
    {HostKey::Up, "up", HeldControl::Jump},
    {HostKey::W, "w", HeldControl::Jump},
    {HostKey::Z, "z", HeldControl::Jump},
    {HostKey::X, "x", HeldControl::Third},
    {HostKey::Escape, "escape", HeldControl::Pause},
    {HostKey::P, "p", HeldControl::Pause},
    {HostKey::PadLeft, "pad_left", HeldControl::Left},
    {HostKey::PadRight, "pad_right", HeldControl::Right},
    {HostKey::PadA, "pad_a", HeldControl::Jump},
    {HostKey::PadX, "pad_x", HeldControl::Third},
    {HostKey::PadStart, "pad_start", HeldControl::Pause},
    {HostKey::StickLeft, "stick_left", HeldControl::Left},
    {HostKey::StickRight, "stick_right", HeldControl::Right},
};

// rowOf indexes by the key's value without searching, so a row out of place would give a key
// another key's name and control; the build stops instead.
static_assert(
    [] {
        for (int i = 0; i < kHostKeyCount; ++i)
            if (static_cast<int>(kKeys[i].key) != i) return false;
        return true;
    }(),
    "kKeys is indexed by HostKey");

const KeyRow& rowOf(HostKey key) {
    return kKeys[static_cast<int>(key)];
}

// D has value 3, so its bit is 8. Key values must stay below 32 for the shift to be defined.
std::uint32_t bitOf(HostKey key) {
    return std::uint32_t{1} << static_cast<int>(key);
}

// The y passed in points down from the top; Director::toDesign undoes the scaling and flips it.
// With a frame 1920 wide and a design 960 wide, x 100 becomes pixel 200 and comes back as 100.
Director::RawTouch rawTouch(HeldControl control, Point at) {
    // Design points to frame pixels, as a window reports touches.
    const Director& director = Director::get();
    const float toPixelsX = static_cast<float>(director.frameWidth()) / director.designWidth();
    const float toPixelsY = static_cast<float>(director.frameHeight()) / director.designHeight();
    return {KeyTouches::touchId(control), at.x * toPixelsX, at.y * toPixelsY};
}

}  // namespace

const char* hostKeyName(HostKey key) {
    return rowOf(key).name;
}

std::optional<HostKey> hostKeyByName(const std::string& name) {
    for (const KeyRow& row : kKeys)
        if (name == row.name) return row.key;
    return std::nullopt;
}

HeldControl controlOf(HostKey key) {
    return rowOf(key).control;
}

void KeyTouches::dispatch(TouchPhase phase, HeldControl control) {
    Director::get().dispatchTouches(phase, {rawTouch(control, m_held[static_cast<int>(control)].at)});
}

void KeyTouches::keyDown(HostKey key) {
    if (key == HostKey::Escape && m_escapeIsBack) return;
    const HeldControl control = controlOf(key);
    Held& held = m_held[static_cast<int>(control)];
    // A second down of a key already counted must not begin the touch again.
    if (held.keys & bitOf(key)) return;
    if (held.keys == 0) {
        const KeyTouchMap map = m_source ? m_source() : KeyTouchMap{};
        const std::optional<Point>& point = map.points[static_cast<int>(control)];
        // No bit is set on this path, so the matching keyUp finds nothing held and ends no touch.
        if (!point) {
            if (key == HostKey::Escape) {
                m_escapeIsBack = true;
                Director::get().dispatchKey(true, kKeyBack);
            }
            return;
        }
        // Kept for the touch's whole life: its moves and its end use this point even if the map
        // has since moved the control.
        held.at = *point;
        held.fresh = true;
        held.keys = bitOf(key);
        dispatch(TouchPhase::Began, control);
        return;
    }
    held.keys |= bitOf(key);
}

void KeyTouches::keyUp(HostKey key) {
    // The flag set on the press decides, not the present map, so the back key gets its release
    // even if a pause point has appeared meanwhile.
    if (key == HostKey::Escape && m_escapeIsBack) {
        m_escapeIsBack = false;
        Director::get().dispatchKey(false, kKeyBack);
        return;
    }
    const HeldControl control = controlOf(key);
    Held& held = m_held[static_cast<int>(control)];
    // Also the way out after onFrame or cancelAll has already cancelled the touch.
    if (!(held.keys & bitOf(key))) return;
    held.keys &= ~bitOf(key);
    // With Left and A both down, letting go of A leaves the bit of Left, and the touch goes on.
    if (held.keys == 0) dispatch(TouchPhase::Ended, control);
}

void KeyTouches::onFrame() {
    if (std::none_of(std::begin(m_held), std::end(m_held), [](const Held& h) { return h.keys != 0; })) return;
    // A control that went away (the battle ended) lets its touch go, so a
    // key held across a change of screen touches nothing on the next one.
    const KeyTouchMap map = m_source ? m_source() : KeyTouchMap{};
    std::vector<Director::RawTouch> moved, gone;
    for (int c = 0; c < kHeldControlCount; ++c) {
        Held& held = m_held[c];
        if (!held.keys) continue;
        // Built before the reset below, which would lose the point.
        const Director::RawTouch touch = rawTouch(static_cast<HeldControl>(c), held.at);
        if (!map.points[c]) {
            gone.push_back(touch);
            held = Held{};
            continue;
        }
        // The first frame after a Began only clears the mark; moves start with the next frame.
        if (!held.fresh) moved.push_back(touch);
        held.fresh = false;
    }
    // Sent after the loop, so listeners run when m_held is settled.
    if (!gone.empty()) Director::get().dispatchTouches(TouchPhase::Cancelled, gone);
    if (!moved.empty()) Director::get().dispatchTouches(TouchPhase::Moved, moved);
}

void KeyTouches::cancelAll() {
    std::vector<Director::RawTouch> cancelled;
    for (int c = 0; c < kHeldControlCount; ++c) {
        Held& held = m_held[c];
        if (held.keys) cancelled.push_back(rawTouch(static_cast<HeldControl>(c), held.at));
        held = Held{};
    }
    if (!cancelled.empty()) Director::get().dispatchTouches(TouchPhase::Cancelled, cancelled);
}

}  // namespace pf
