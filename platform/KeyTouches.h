#pragma once

// Keys and gamepad buttons held as virtual touches. The game knows touches
// only; a key held down becomes a touch that begins at the point of the
// control it stands for, is reported moved there before every frame while
// the key is held (so a control cleared by the game is taken again), and
// ends when the last key holding that control is let go. Where each control
// lies is plain data the host hands over; the platform knows no game.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Node.h"

namespace pf {

// The controls a key can hold.
enum class HeldControl : int { Left, Right, Jump, Third, Pause, Count };
inline constexpr int kHeldControlCount = static_cast<int>(HeldControl::Count);

// Where each control's touch lands, design coordinates with y pointing
// down. A control without a point is not there (outside a battle): its keys
// do nothing, except Escape, which is then the back key.
struct KeyTouchMap {
    std::optional<Point> points[kHeldControlCount];
};
using KeyTouchSource = std::function<KeyTouchMap()>;

// The keys and buttons the backends hold as controls, named as scripts
// write them.
enum class HostKey : int {
    Left, Right, A, D, Space, Up, W, Z, X, Escape, P,
    PadLeft, PadRight, PadA, PadX, PadStart, StickLeft, StickRight,
    Count
};
inline constexpr int kHostKeyCount = static_cast<int>(HostKey::Count);

const char* hostKeyName(HostKey key);
std::optional<HostKey> hostKeyByName(const std::string& name);
// The control a key holds.
HeldControl controlOf(HostKey key);

class KeyTouches {
public:
    // Touch ids of the virtual touches: above any finger's.
    static constexpr int kFirstTouchId = 1000;
    static int touchId(HeldControl control) { return kFirstTouchId + static_cast<int>(control); }

    explicit KeyTouches(KeyTouchSource source = {}) : m_source(std::move(source)) {}

    // A key went down or up; a repeated down of a held key changes nothing.
    void keyDown(HostKey key);
    void keyUp(HostKey key);
    // Before every frame: the controls held since an earlier frame are
    // reported moved at their point; a control the source no longer places
    // is cancelled.
    void onFrame();
    // Ends every held touch as cancelled (the application went to the background).
    void cancelAll();
    bool isHeld(HeldControl control) const { return m_held[static_cast<int>(control)].keys != 0; }

private:
    struct Held {
        std::uint32_t keys = 0;  // bit per HostKey holding the control
        Point at;                // design coordinates, y down
        bool fresh = false;      // began since the last frame
    };
    void dispatch(TouchPhase phase, HeldControl control);

    KeyTouchSource m_source;
    Held m_held[kHeldControlCount];
    bool m_escapeIsBack = false;  // Escape went down as the back key
};

}  // namespace pf
