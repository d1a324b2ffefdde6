#pragma once

#include "registry/CXSingleton.h"
#include "registry/CXSlots.h"

class CXSystemFiles;
class CXSystemDevice;
class CXSprite;
class CXMusic;
class CXMapLoader;
class CXStateGlobalLoader;
class CXStateLoader;
class CXRenderUI;
class CXRenderShopUI;
class CXRenderTitleUI;
class CXRenderTestUI;
class CXRenderCamera;
class CXObjManager;
class CXStageManager;

// The per-screen registry: every view deletes the previous one and creates
// the slots it needs. Deleting it deletes the slots in order 0 to 13.
class CXSystems : public CXSingleton<CXSystems> {
public:
    static constexpr int ID_SLOT_MAX = SlotIndex(SystemsSlot::Count);

    CXSystems() : CXSingleton(this) {}
    ~CXSystems() override;

    // Constructs the object of that slot (replacing one already there).
    void Create(SystemsSlot slot);

    CXSystemFiles* m_pXSystemFiles = nullptr;
    CXSystemDevice* m_pXSystemDevice = nullptr;
    CXSprite* m_pXSprite = nullptr;
    CXMusic* m_pXMusic = nullptr;
    CXMapLoader* m_pXMapLoader = nullptr;
    CXStateGlobalLoader* m_pXStateGlobalLoader = nullptr;
    CXStateLoader* m_pXStateLoader = nullptr;
    CXRenderUI* m_pXRenderUI = nullptr;
    CXRenderShopUI* m_pXRenderShopUI = nullptr;
    CXRenderTitleUI* m_pXRenderTitleUI = nullptr;
    CXRenderTestUI* m_pXRenderTestUI = nullptr;
    CXRenderCamera* m_pXRenderCamera = nullptr;
    CXObjManager* m_pXObjManager = nullptr;
    CXStageManager* m_pXStageManager = nullptr;
};
