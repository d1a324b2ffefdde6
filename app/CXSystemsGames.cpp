/*
 * Creates and frees the objects that outlast a single view, using a table with one row per slot.
 * Create() indexes the table by slot number, and the destructor walks it from the first row to the
 * last.
 */
#include "app/CXSystemsGames.h"

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"

namespace {

// One row per slot: how to make its object and how to free it.
struct SlotOps {
    GamesSlot slot;
    void (*create)(CXSystemsGames&);
    void (*destroy)(CXSystemsGames&);
};

template <GamesSlot Slot, auto Member, typename T>
constexpr SlotOps slot() {
    return {Slot,
            [](CXSystemsGames& s) {
                // Creating a slot again first frees its old object, so pointers to that object
                // held elsewhere become invalid.
                delete (s.*Member);
                (s.*Member) = new T();
            },
            [](CXSystemsGames& s) {
                delete (s.*Member);
                (s.*Member) = nullptr;
            }};
}

constexpr SlotOps kSlots[CXSystemsGames::ID_SLOT_MAX] = {
    slot<GamesSlot::GameServer, &CXSystemsGames::m_pXGameServer, CXGameServer>(),
    slot<GamesSlot::SystemInitial, &CXSystemsGames::m_pXSystemInitial, CXSystemInitial>(),
    slot<GamesSlot::FileIO, &CXSystemsGames::m_pXFileIO, CXFileIO>(),
};

constexpr bool inSlotOrder() {
    for (int i = 0; i < CXSystemsGames::ID_SLOT_MAX; ++i)
        if (SlotIndex(kSlots[i].slot) != i) return false;
    return true;
}
// Create() trusts the row position, so a misplaced row would build the wrong object; this stops
// the build instead.
static_assert(inSlotOrder(), "kSlots rows must follow GamesSlot");

}  // namespace

CXSystemsGames::~CXSystemsGames() {
    // Frees the game server first and FileIO last.
    for (const SlotOps& ops : kSlots) ops.destroy(*this);
}

void CXSystemsGames::Create(GamesSlot slot) {
    const int index = SlotIndex(slot);
    if (index < 0 || index >= ID_SLOT_MAX) {
        pf::log("Error CXSingleton<CXSystems> ");
        return;
    }
    kSlots[index].create(*this);
}
