/*
 * Shows a logo picture over white, then hands over to the title view by setting m_iNextViewID.
 * Initialize builds the registry that the other methods reach through doors, OnLoadTexture fills
 * sprite slot 0, and OnRender2D draws from that slot.
 */
#include "app/CXViewLogo.h"

#include "app/CXSystemDevice.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "ui/CXRenderTestUI.h"

void CXViewLogo::Initialize() {
    // No random seeding and no network reset here, unlike the other views.
    using enum SystemsSlot;
    BuildSystems({Device, Files, Sprite, Music, GlobalSettings, TestUI});
}

void CXViewLogo::Release() {
    ReleaseSystems();
}

bool CXViewLogo::OnLoadTexture() {
    CXSprite* sprite = doors::Sprite();
    sprite->LoadAll({{"ui_logo", 0}});
    sprite->MakeAppendSdf(1);
    return true;
}

void CXViewLogo::OnTransform() {
    SetEnableButtons();  // the hold-off ends before the tap rule's 20 frames
    const bool tapped = doors::SystemDevice()->IsTouched(XTouchControl::ID_TOUCH_ENDED, {0.0f, 0.0f},
                                                             {1280.0f, 720.0f}, nullptr) == 1;
    // Both tests are strict: without a tap the view leaves at tick 91, and a tap counts from tick
    // 21. An earlier tap is not remembered, because tapped is worked out anew each frame.
    if (m_nTick > kShowTicks || (tapped && m_nTick > kTapAfterTicks)) m_iNextViewID = ID_VIEW_TITLE;
    doors::TestUI()->OnTransform();
}

void CXViewLogo::OnRender2D() {
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    // Without a loaded bitmap the picture is skipped and the white background remains.
    if (_tVXSPRITE* logo = doors::Sprite()->GetAppendSDF(0); logo && logo->m_pBitmap) {
        XRenderDESC desc{};
        desc.m_pBitmap = logo->m_pBitmap;
        const float w = static_cast<float>(logo->m_pBitmap->Width());
        const float h = static_cast<float>(logo->m_pBitmap->Height());
        CXRender2D::DrawSprite(0.0f, 0.0f, 1280.0f, 720.0f, 0.0f, 0.0f, w, h, &desc, PVRTVec3());
    }
    doors::TestUI()->OnRender2D();
}
