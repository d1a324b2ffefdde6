#include "app/CXSystemsGames.h"

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"

CXSystemsGames::~CXSystemsGames() {
    delete m_pXGameServer;
    m_pXGameServer = nullptr;
    delete m_pXSystemInitial;
    m_pXSystemInitial = nullptr;
    delete m_pXFileIO;
    m_pXFileIO = nullptr;
}

void CXSystemsGames::Create(int slot) {
    switch (slot) {
        case 0: delete m_pXGameServer; m_pXGameServer = new CXGameServer(); break;
        case 1: delete m_pXSystemInitial; m_pXSystemInitial = new CXSystemInitial(); break;
        case 2: delete m_pXFileIO; m_pXFileIO = new CXFileIO(); break;
        default: pf::log("Error CXSingleton<CXSystems> "); break;
    }
}
