#include "app/CXRenderEngine.h"

#include "app/CXSystemsGames.h"
#include "app/CXViewLogo.h"
#include "app/CXViewShop.h"
#include "app/CXViewTitle.h"
#include "host/CXGameInBuy.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "ui/CXViewBattle.h"

CXViewEntry* CXRenderEngine::m_pView = nullptr;
CXMainScene* CXRenderEngine::m_pLayer = nullptr;

namespace {

CXViewEntry* makeView(int id) {
    switch (id) {
        case CXViewEntry::ID_VIEW_BATTLE: return new CXViewBattle();
        case CXViewEntry::ID_VIEW_SHOP: return new CXViewShop();
        case CXViewEntry::ID_VIEW_TITLE: return new CXViewTitle();
        case CXViewEntry::ID_VIEW_LOGO: return new CXViewLogo();
        default: return nullptr;
    }
}

}  // namespace

void CXRenderEngine::Initialize() {
    delete CXSystemsGames::ms_pSingleton;
    auto* games = new CXSystemsGames();
    games->Create(GamesSlot::GameServer);
    games->Create(GamesSlot::SystemInitial);  // fonts, loading images, ad list, rewards
    games->Create(GamesSlot::FileIO);
    delete doors::HostBridge();
    new CXGameInBuy();
    NewView(CXViewEntry::ID_VIEW_LOGO);
}

void CXRenderEngine::NewView(int id) {
    if (id == CXViewEntry::ID_VIEW_NONE) return;
    CXViewEntry* view = makeView(id);
    if (!view) {
        // No caller asks for another id: stay on the current view and drop
        // the request, so the switch is not retried every frame.
        pf::log("CXRenderEngine::NewView (%d) unknown view", id);
        if (m_pView) {
            m_pView->m_bChangeView = 0;
            m_pView->m_iNextViewID = 0;
            m_pView->m_nFadeStart = 0;
        }
        return;
    }
    if (m_pView) {
        // Images the next view loads again keep their textures; the rest go
        // once it has loaded (CXViewEntry::OnLoading).
        if (const auto& textures = pf::Director::get().services().textures) textures->keepRemovedImages();
        m_pView->Release();
        delete m_pView;
        m_pView = nullptr;
    }
    m_pView = view;
    m_pView->SetViewID(id, 0);
    m_pView->Initialize();
    m_pView->m_iState = CXViewEntry::ID_STATE_LOADING;
}

void CXRenderEngine::Release() {
    delete CXSystemsGames::ms_pSingleton;
    delete doors::HostBridge();
}
