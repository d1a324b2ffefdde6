#include "ui/CXRenderUI.h"

#include "app/CXViewEntry.h"

void CXRenderUI::OnTransform() {
    if (m_pView) m_pView->SetEnableButtons();
    ++m_nFrame;
}
