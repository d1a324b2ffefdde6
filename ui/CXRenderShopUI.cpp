#include "ui/CXRenderShopUI.h"

#include "app/CXViewEntry.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"

namespace {
const PVRTVec2 kStartPos(960.0f, 560.0f);
const PVRTVec2 kStartSize(280.0f, 120.0f);
}  // namespace

void CXRenderShopUI::OnTransform() {
    if (!m_pView) return;
    m_pView->SetEnableButtons();
    CXSystemDevice* device = doors::SystemDevice();
    if (IsMainPageWithoutPopup() && device->IsButtonA(&m_XStartButton, kStartPos, kStartSize))
        m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
    ++m_nFrame;
}

void CXRenderShopUI::OnRender2D() {
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.35f, 0.22f, 0.12f, 1.0f), nullptr);
    CXRender2D::DrawRect(kStartPos.x, kStartPos.y, kStartSize.x, kStartSize.y, PVRTVec4(0.2f, 0.8f, 0.3f, 1.0f),
                         nullptr);
}
