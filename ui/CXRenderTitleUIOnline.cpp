// The title's two answers to the online layer.
#include <string>

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "save/CXFileIO.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderTitleUI.h"

namespace {
// A ten-character id is cut to its first eight; a shorter one is kept whole.
constexpr std::size_t kNickNameFromID = 8;  // characters of the device id a new player's nickname takes
}

// Without save files the id is empty, and an empty nickname is still sent if there is a server.
// The request flag is set in either case.
void CXRenderTitleUI::UpdateNickName() {
    CXFileIO* files = doors::FileIO();
    const std::string id = files ? files->m_pFileGameMoney->m_pData->m_szUserID : "";
    const std::string nick = id.substr(0, kNickNameFromID);
    pf::log("CXRenderTitleUI::UpdateNickName ");
    pf::log("3. 유저 닉네임 %s \n", nick.c_str());
    if (CXGameServer* server = doors::GameServer())
        server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_MYNICKNAME, nick);
    m_bUserIDRequested = 1;
}

// Asks the server to create the user id; with no server it just logs.
void CXRenderTitleUI::OnConfirmUserID() {
    pf::log("OnConfirmUserID ");
    if (CXGameServer* server = doors::GameServer()) server->OnSendMessage(CXGameServer::ID_USERID_CREATE, 0, 0);
}
