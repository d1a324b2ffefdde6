#include "ui/CXRenderUI.h"

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"

void CXRenderUI::OnTransform() {
    Initialize();
    ++m_nFrame;
}

void CXRenderUI::Initialize() {
    if (m_pView) m_pView->SetEnableButtons();
    if (m_nFrame != 0) return;
    const CXGameServer* server = doors::GameServer();
    const int stage = server ? server->m_iStage : 0;
    if (CXMusic* music = doors::Music())
        music->SetMusic(stage < ID_FIRST_ZONE_STAGES ? CXMusic::ID_MUSIC03 : CXMusic::ID_MUSIC04, 1);
}

// Nothing opens the menu yet (no pause button), so there is nothing to step or draw.
void CXRenderUI::OnMovePopUpPause() {}
void CXRenderUI::OnDrawPopUpPause() {}
