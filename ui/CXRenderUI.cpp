#include "ui/CXRenderUI.h"

#include "app/CXMusic.h"
#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"

void CXRenderUI::OnTransform() {
    Initialize();
    ++m_nFrame;
}

void CXRenderUI::Initialize() {
    if (m_pView) m_pView->SetEnableButtons();
    if (m_nFrame != 0) return;
    const CXSystemsGames* games = CXSystemsGames::ms_pSingleton;
    const int stage = games && games->m_pXGameServer ? games->m_pXGameServer->m_iStage : 0;
    if (CXSystems* systems = CXSystems::ms_pSingleton; systems && systems->m_pXMusic)
        systems->m_pXMusic->SetMusic(stage < ID_FIRST_ZONE_STAGES ? CXMusic::ID_MUSIC03 : CXMusic::ID_MUSIC04, 1);
}

// Nothing opens the menu yet (no pause button), so there is nothing to step or draw.
void CXRenderUI::OnMovePopUpPause() {}
void CXRenderUI::OnDrawPopUpPause() {}
