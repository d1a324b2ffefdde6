#include "ui/CXViewBattle.h"

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "host/CXGameInBuy.h"
#include "render/CXRender2D.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderTestUI.h"
#include "ui/CXRenderUI.h"

void CXViewBattle::Initialize() {
    if (CXGameInBuy* buy = CXGameInBuy::ms_pSingleton) buy->OnVisibleAdView(1);
    CXViewEntry::Initialize();
    BuildSystems({1, 0, 2, 3, 5, 6, 4, 11, 12, 13, 7, 10});
}

void CXViewBattle::Release() {
    ReleaseSystems();
}

void CXViewBattle::OnLoading() {
    OnLoadingBehindScreen();
}

void CXViewBattle::OnLoadParams() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderUI->SetView(this);
    systems->m_pXRenderTestUI->SetView(this);
    CXSystemsGames::ms_pSingleton->m_pXFileIO->LoadOptionAndApplyVolume();
}

void CXViewBattle::OnTransform() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderUI->OnTransform();
    systems->m_pXRenderTestUI->OnTransform();
}

void CXViewBattle::OnRender2D() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.45f, 0.7f, 0.95f, 1.0f), nullptr);
    systems->m_pXRenderUI->OnRender2D();
    systems->m_pXRenderTestUI->OnRender2D();
}
