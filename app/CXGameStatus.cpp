#include "app/CXGameStatus.h"

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"

nlohmann::json CollectGameStatus() {
    nlohmann::json status;
    const CXViewEntry* view = CXRenderEngine::m_pView;
    status["view"] = view ? view->m_iViewID : 0;
    status["state"] = view ? view->m_iState : -1;
    status["tick"] = view ? view->m_nTick : 0;
    return status;
}
