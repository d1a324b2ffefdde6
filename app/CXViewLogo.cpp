#include "app/CXViewLogo.h"

#include "app/CXSystemDevice.h"
#include "app/CXSystems.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "ui/CXRenderTestUI.h"

void CXViewLogo::Initialize() {
    // No random seeding and no network reset here, unlike the other views.
    BuildSystems({1, 0, 2, 3, 5, 10});
}

void CXViewLogo::Release() {
    ReleaseSystems();
}

bool CXViewLogo::OnLoadTexture() {
    CXSprite* sprite = CXSystems::ms_pSingleton->m_pXSprite;
    sprite->Load("ui_logo", 0, nullptr);
    sprite->MakeAppendSdf(1);
    return true;
}

void CXViewLogo::OnTransform() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    const bool tapped = systems->m_pXSystemDevice->IsTouched(XTouchControl::ID_TOUCH_ENDED, {0.0f, 0.0f},
                                                             {1280.0f, 720.0f}, nullptr) == 1;
    if (m_nTick > kShowTicks || (tapped && m_nTick > kTapAfterTicks)) m_iNextViewID = ID_VIEW_TITLE;
    systems->m_pXRenderTestUI->OnTransform();
}

void CXViewLogo::OnRender2D() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    if (_tVXSPRITE* logo = systems->m_pXSprite->GetAppendSDF(0); logo && logo->m_pBitmap) {
        XRenderDESC desc{};
        desc.m_pBitmap = logo->m_pBitmap;
        const float w = static_cast<float>(logo->m_pBitmap->Width());
        const float h = static_cast<float>(logo->m_pBitmap->Height());
        CXRender2D::DrawSprite(0.0f, 0.0f, 1280.0f, 720.0f, 0.0f, 0.0f, w, h, &desc, PVRTVec3());
    }
    systems->m_pXRenderTestUI->OnRender2D();
}
