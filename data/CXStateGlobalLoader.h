#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/PVRTVec.h"

// Clipping windows: half-extents (x, y) in world units around the camera's
// focus point.
struct XClipping {
    PVRTVec2 vMapSort;      // outside: no update and no depth sort this frame
    PVRTVec2 vDeleteEnemy;  // outside: an enemy counts as clipped
    PVRTVec2 vCreateEnemy;  // outside: an enemy spawner may create
    PVRTVec2 vRender;       // kept; nothing reads it
    PVRTVec2 vCollide;      // where ground, blocks and boxes are searched
    int iClipDeleteEnemy = 0;  // frames a clipped enemy lives before it is removed
};

// On-screen controls: rectangles (x, y, width, height) in design coordinates.
struct XControl {
    PVRTVec4 vMoveButton;   // left movement button; the right one is this moved right by its width
    PVRTVec4 vMoveDraw;     // only x: where the HUD draws the movement arrows
    PVRTVec4 vThirdButton;  // held like the movement buttons
    PVRTVec4 vTapArea;      // where a tap is taken
};

// The global settings, read from "state_global" in the constructor. Each
// block is null until a settings set was read; the Get accessors fall back
// to built-in values then, so a missing file never leaves a caller without
// windows, controls or a fade length.
class CXStateGlobalLoader {
public:
    // Fade length in frames when no settings table is loaded.
    static constexpr float kDefaultFadeTick = 15.0f;
    static const XClipping kDefaultClipping;
    static const XControl kDefaultControl;

    CXStateGlobalLoader();
    virtual ~CXStateGlobalLoader() = default;

    void Load(std::string name);
    // Parses a settings text; the last complete set of 35 numbers stands.
    void LoadData(const std::string& text);

    // A number of the settings kept inside [low, high]: a value outside, or
    // not finite, is replaced by the nearest bound (NaN by `low`) with one
    // log line naming its position (1 to 35) in the set. The reader applies
    // it to every number it reads, except the spare ones nobody reads.
    static double ClampSetting(int position, double value, double low, double high);

    const XClipping& GetClipping() const { return m_pXClipping ? *m_pXClipping : kDefaultClipping; }
    const XControl& GetControl() const { return m_pXControl ? *m_pXControl : kDefaultControl; }
    // The loaded fade length; the default when none was loaded or the loaded
    // one is not positive (the fade divides by it).
    float GetFadeTick() const;

    std::unique_ptr<XClipping> m_pXClipping;
    std::unique_ptr<XControl> m_pXControl;
    std::unique_ptr<std::array<float, 3>> m_pfSpare3;  // kept, never read
    std::unique_ptr<std::array<float, 4>> m_pfSpare4;  // kept, never read
    std::unique_ptr<float> m_pfFadeTick;              // frames
};
