#include "ui/CXRenderTitleUI.h"

#include "app/CXSystems.h"
#include "app/CXViewEntry.h"
#include "render/CXRender2D.h"

namespace {
// The start button's rectangle, centred on (640, 475).
const PVRTVec2 kStartPos(480.0f, 433.0f);
const PVRTVec2 kStartSize(320.0f, 84.0f);
}  // namespace

void CXRenderTitleUI::OnTransform() {
    if (!m_pView) return;
    m_pView->SetEnableButtons();
    CXSystemDevice* device = CXSystems::ms_pSingleton->m_pXSystemDevice;
    if (!IsPopupOpen() && device->IsButtonA(&m_XStartButton, kStartPos, kStartSize)) {
        m_iNextView = CXViewEntry::ID_VIEW_SHOP;
        m_pView->m_iNextViewID = m_iNextView;
    }
    ++m_nFrame;
}

void CXRenderTitleUI::OnRender2D() {
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.16f, 0.42f, 0.75f, 1.0f), nullptr);
    CXRender2D::DrawRect(kStartPos.x, kStartPos.y, kStartSize.x, kStartSize.y, PVRTVec4(0.98f, 0.75f, 0.15f, 1.0f),
                         nullptr);
}
