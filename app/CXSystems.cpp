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
    void (*create)(CXSystems&);
    void (*destroy)(CXSystems&);
};

template <auto Member, typename T>
constexpr SlotOps slot() {
    return {[](CXSystems& s) {
                delete (s.*Member);
                (s.*Member) = new T();
            },
            [](CXSystems& s) {
                delete (s.*Member);
                (s.*Member) = nullptr;
            }};
}

constexpr SlotOps kSlots[CXSystems::ID_SLOT_MAX] = {
    slot<&CXSystems::m_pXSystemFiles, CXSystemFiles>(),
    slot<&CXSystems::m_pXSystemDevice, CXSystemDevice>(),
    slot<&CXSystems::m_pXSprite, CXSprite>(),
    slot<&CXSystems::m_pXMusic, CXMusic>(),
    slot<&CXSystems::m_pXMapLoader, CXMapLoader>(),
    slot<&CXSystems::m_pXStateGlobalLoader, CXStateGlobalLoader>(),
    slot<&CXSystems::m_pXStateLoader, CXStateLoader>(),
    slot<&CXSystems::m_pXRenderUI, CXRenderUI>(),
    slot<&CXSystems::m_pXRenderShopUI, CXRenderShopUI>(),
    slot<&CXSystems::m_pXRenderTitleUI, CXRenderTitleUI>(),
    slot<&CXSystems::m_pXRenderTestUI, CXRenderTestUI>(),
    slot<&CXSystems::m_pXRenderCamera, CXRenderCamera>(),
    slot<&CXSystems::m_pXObjManager, CXObjManager>(),
    slot<&CXSystems::m_pXStageManager, CXStageManager>(),
};

}  // namespace

CXSystems::~CXSystems() {
    for (const SlotOps& ops : kSlots) ops.destroy(*this);
}

void CXSystems::Create(int slot) {
    if (slot < 0 || slot >= ID_SLOT_MAX) {
        pf::log("Error CXSingleton<CXSystems> ");
        return;
    }
    kSlots[slot].create(*this);
}
