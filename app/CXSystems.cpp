/*
 * Creates and frees the per-screen objects through a table with one row per slot. Create() uses
 * the slot's number as the row index and calls that row's create function; the destructor runs
 * each row's destroy function from first to last. The table is built and its order checked at
 * compile time, so adding a slot means adding an enumerator, a member and a row in the same
 * position.
 */
#include "app/CXSystems.h"

#include "app/CXMusic.h"
#include "app/CXSystemDevice.h"
#include "data/CXMapLoader.h"
#include "data/CXStateGlobalLoader.h"
#include "data/CXStateLoader.h"
#include "data/CXSystemFiles.h"
#include "platform/Log.h"
#include "render/CXSprite.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTestUI.h"
#include "ui/CXRenderTitleUI.h"
#include "ui/CXRenderUI.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

// One row per slot: how to make its object and how to free it.
struct SlotOps {
    SystemsSlot slot;
    void (*create)(CXSystems&);
    void (*destroy)(CXSystems&);
};

// Generates a row for one member. The lambdas capture nothing, so they convert to plain function
// pointers and the row can be constexpr.
template <SystemsSlot Slot, auto Member, typename T>
constexpr SlotOps slot() {
    return {Slot,
            [](CXSystems& s) {
                // Deleting null does nothing, so first use and replacement share this path. The
                // old object is gone before the new one is constructed.
                delete (s.*Member);
                (s.*Member) = new T();
            },
            [](CXSystems& s) {
                delete (s.*Member);
                (s.*Member) = nullptr;
            }};
}

constexpr SlotOps kSlots[CXSystems::ID_SLOT_MAX] = {
    slot<SystemsSlot::Files, &CXSystems::m_pXSystemFiles, CXSystemFiles>(),
    slot<SystemsSlot::Device, &CXSystems::m_pXSystemDevice, CXSystemDevice>(),
    slot<SystemsSlot::Sprite, &CXSystems::m_pXSprite, CXSprite>(),
    slot<SystemsSlot::Music, &CXSystems::m_pXMusic, CXMusic>(),
    slot<SystemsSlot::MapLoader, &CXSystems::m_pXMapLoader, CXMapLoader>(),
    slot<SystemsSlot::GlobalSettings, &CXSystems::m_pXStateGlobalLoader, CXStateGlobalLoader>(),
    slot<SystemsSlot::States, &CXSystems::m_pXStateLoader, CXStateLoader>(),
    slot<SystemsSlot::BattleUI, &CXSystems::m_pXRenderUI, CXRenderUI>(),
    slot<SystemsSlot::ShopUI, &CXSystems::m_pXRenderShopUI, CXRenderShopUI>(),
    slot<SystemsSlot::TitleUI, &CXSystems::m_pXRenderTitleUI, CXRenderTitleUI>(),
    slot<SystemsSlot::TestUI, &CXSystems::m_pXRenderTestUI, CXRenderTestUI>(),
    slot<SystemsSlot::Camera, &CXSystems::m_pXRenderCamera, CXRenderCamera>(),
    slot<SystemsSlot::ObjManager, &CXSystems::m_pXObjManager, CXObjManager>(),
    slot<SystemsSlot::StageManager, &CXSystems::m_pXStageManager, CXStageManager>(),
};

// Catches swapped rows and also a new last enumerator without a row, whose zero-filled entry would
// not match its index.
constexpr bool inSlotOrder() {
    for (int i = 0; i < CXSystems::ID_SLOT_MAX; ++i)
        if (SlotIndex(kSlots[i].slot) != i) return false;
    return true;
}
static_assert(inSlotOrder(), "kSlots rows must follow SystemsSlot");

}  // namespace

// The order is that of the table, whatever order the slots were created in: Music (row 3) goes
// before ObjManager (row 12). Slots never created are null and cost nothing, and a freed slot
// reads as null while later ones are being destroyed.
CXSystems::~CXSystems() {
    for (const SlotOps& ops : kSlots) ops.destroy(*this);
}

void CXSystems::Create(SystemsSlot slot) {
    const int index = SlotIndex(slot);
    // Count itself equals ID_SLOT_MAX and is refused too; the highest valid index is 13.
    if (index < 0 || index >= ID_SLOT_MAX) {
        pf::log("Error CXSingleton<CXSystems> ");
        return;
    }
    kSlots[index].create(*this);
}
