#include "desktop/CXKeyControls.h"

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "data/CXStateGlobalLoader.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"

namespace {

// The HUD's pause button: the square in the top-right corner.
constexpr float kPauseSize = 100.0f;

pf::Point Centre(const PVRTVec4& rect, float shiftX = 0.0f) {
    return {rect.x + shiftX + rect.z * 0.5f, rect.y + rect.w * 0.5f};
}

}  // namespace

pf::KeyTouchMap KeyTouchesOf(const XControl& control, float screenWidth) {
    using pf::HeldControl;
    pf::KeyTouchMap map;
    auto set = [&map](HeldControl c, pf::Point p) { map.points[static_cast<int>(c)] = p; };
    set(HeldControl::Left, Centre(control.vMoveButton));
    // The right button is the left one moved right by its width.
    set(HeldControl::Right, Centre(control.vMoveButton, control.vMoveButton.z));
    set(HeldControl::Third, Centre(control.vThirdButton));
    set(HeldControl::Jump, Centre(control.vTapArea));  // a touch beginning there is a tap
    set(HeldControl::Pause, {screenWidth - kPauseSize * 0.5f, kPauseSize * 0.5f});
    return map;
}

pf::KeyTouchMap BattleKeyTouches() {
    const CXViewEntry* view = CXRenderEngine::m_pView;
    const CXStateGlobalLoader* settings = doors::GlobalSettings();
    if (!view || view->m_iViewID != CXViewEntry::ID_VIEW_BATTLE || !settings) return {};
    return KeyTouchesOf(settings->GetControl(), CXRenderDevice::m_vScreenSize.x);
}
