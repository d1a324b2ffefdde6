#pragma once

#include "registry/CXSingleton.h"
#include "registry/CXSlots.h"

class CXGameServer;
class CXSystemInitial;
class CXFileIO;

// The long-lived registry, created once at start and kept across views.
class CXSystemsGames : public CXSingleton<CXSystemsGames> {
public:
    static constexpr int ID_SLOT_MAX = SlotIndex(GamesSlot::Count);

    CXSystemsGames() : CXSingleton(this) {}
    ~CXSystemsGames() override;

    // Constructs the object of that slot (replacing one already there).
    void Create(GamesSlot slot);

    CXGameServer* m_pXGameServer = nullptr;
    CXSystemInitial* m_pXSystemInitial = nullptr;
    CXFileIO* m_pXFileIO = nullptr;
};
