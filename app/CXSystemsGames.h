#pragma once

#include "app/CXSingleton.h"

class CXGameServer;
class CXSystemInitial;
class CXFileIO;

// The long-lived registry, created once at start and kept across views.
class CXSystemsGames : public CXSingleton<CXSystemsGames> {
public:
    static constexpr int ID_SLOT_MAX = 3;

    CXSystemsGames() : CXSingleton(this) {}
    ~CXSystemsGames() override;

    void Create(int slot);

    CXGameServer* m_pXGameServer = nullptr;        // 0
    CXSystemInitial* m_pXSystemInitial = nullptr;  // 1
    CXFileIO* m_pXFileIO = nullptr;                // 2
};
