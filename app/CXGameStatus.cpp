#include "app/CXGameStatus.h"

#include "app/CXRenderEngine.h"
#include "app/CXSystemsGames.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"

nlohmann::json CollectGameStatus() {
    nlohmann::json status;
    const CXViewEntry* view = CXRenderEngine::m_pView;
    status["view"] = view ? view->m_iViewID : 0;
    status["state"] = view ? view->m_iState : -1;
    status["tick"] = view ? view->m_nTick : 0;
    const CXSystemsGames* games = CXSystemsGames::ms_pSingleton;
    if (const CXGameServer* server = games ? games->m_pXGameServer : nullptr) {
        const XUserInfo& info = server->m_XUserInfo;
        status["gems"] = info.m_iDiamond;
        status["gold"] = info.m_iGold;
        status["hearts"] = info.m_iHeart;
        status["hero"] = info.m_iMyCharacter;
        status["pet"] = info.m_iMyPet;
        status["mode"] = server->m_iMode;
    }
    return status;
}
