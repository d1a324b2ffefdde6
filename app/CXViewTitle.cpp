#include "app/CXViewTitle.h"

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "host/CXGameInBuy.h"
#include "render/CXSprite.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderTestUI.h"
#include "ui/CXRenderTitleUI.h"

void CXViewTitle::Initialize() {
    CXViewEntry::Initialize();
    BuildSystems({1, 0, 2, 3, 5, 9, 10});
    if (CXGameInBuy* buy = CXGameInBuy::ms_pSingleton) buy->OnVisibleAdView(0);
}

void CXViewTitle::Release() {
    ReleaseSystems();
}

void CXViewTitle::OnLoadParams() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderTitleUI->SetView(this);
    systems->m_pXRenderTestUI->SetView(this);
    CXSystemsGames::ms_pSingleton->m_pXFileIO->LoadOptionAndApplyVolume();
}

bool CXViewTitle::OnLoadTexture() {
    CXSprite* sprite = CXSystems::ms_pSingleton->m_pXSprite;
    sprite->Load("ui_title01", 0, nullptr);
    sprite->Load("ui_popup01", 2, nullptr);
    sprite->Load("ui_shopmain03", 1, nullptr);
    sprite->Load("player01", 3, nullptr);
    sprite->Load("player02", 4, nullptr);
    sprite->MakeAppendSdf(6);
    return true;
}

void CXViewTitle::OnTransform() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderTitleUI->OnTransform();
    systems->m_pXRenderTestUI->OnTransform();
}

void CXViewTitle::OnRender2D() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderTitleUI->OnRender2D();
    systems->m_pXRenderTestUI->OnRender2D();
}
