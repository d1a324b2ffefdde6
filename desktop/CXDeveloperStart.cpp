/*
 * Checks the request, has the game server load the saved player, lays the overrides on top, and
 * then sets the stage and asks for the battle view. Both checks come first, so a refused start
 * changes nothing.
 */
#include "desktop/CXDeveloperStart.h"

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"

namespace {

bool inRange(int value, int count) {
    return value >= 0 && value < count;
}

}  // namespace

bool CXDeveloperStart::StartBattle(const XBattleStart& start) {
    // ID_STAGE_MAX is an index, not a count, so the + 1 admits stages 0 to 25. ID_KEEP is -1 and
    // would fail the range test, hence its own comparison.
    if (!inRange(start.m_iStage, ID_STAGE_MAX + 1) ||
        (start.m_iHero != XBattleStart::ID_KEEP && !inRange(start.m_iHero, ID_HERO_COUNT)) ||
        (start.m_iPet != XBattleStart::ID_KEEP && !inRange(start.m_iPet, ID_PET_COUNT))) {
        pf::log("Error CXDeveloperStart::StartBattle: stage %d, hero %d, pet %d out of range", start.m_iStage,
                start.m_iHero, start.m_iPet);
        return false;
    }
    CXGameServer* server = doors::GameServer();
    if (!server) {
        pf::log("Error CXDeveloperStart::StartBattle: the game has not started");
        return false;
    }
    // The player as saved (the title screen would load it), whatever the mode.
    server->SetMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0, "");
    // The overrides have to follow the load, which would otherwise put the saved choices back over
    // them.
    if (start.m_iHero != XBattleStart::ID_KEEP) server->m_XUserInfo.m_iMyCharacter = start.m_iHero;
    if (start.m_iPet != XBattleStart::ID_KEEP) server->m_XUserInfo.m_iMyPet = start.m_iPet;
    server->Reset();
    server->m_iStage = start.m_iStage;
    CXRenderEngine::NewView(CXViewEntry::ID_VIEW_BATTLE);
    return true;
}
