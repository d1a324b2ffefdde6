#pragma once

#include "app/CXSingleton.h"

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
    static constexpr int ID_SLOT_MAX = 14;

    CXSystems() : CXSingleton(this) {}
    ~CXSystems() override;

    // Constructs the object of that slot (replacing one already there).
    void Create(int slot);

    CXSystemFiles* m_pXSystemFiles = nullptr;              // 0
    CXSystemDevice* m_pXSystemDevice = nullptr;            // 1
    CXSprite* m_pXSprite = nullptr;                        // 2
    CXMusic* m_pXMusic = nullptr;                          // 3
    CXMapLoader* m_pXMapLoader = nullptr;                  // 4
    CXStateGlobalLoader* m_pXStateGlobalLoader = nullptr;  // 5
    CXStateLoader* m_pXStateLoader = nullptr;              // 6
    CXRenderUI* m_pXRenderUI = nullptr;                    // 7
    CXRenderShopUI* m_pXRenderShopUI = nullptr;            // 8
    CXRenderTitleUI* m_pXRenderTitleUI = nullptr;          // 9
    CXRenderTestUI* m_pXRenderTestUI = nullptr;            // 10
    CXRenderCamera* m_pXRenderCamera = nullptr;            // 11
    CXObjManager* m_pXObjManager = nullptr;                // 12
    CXStageManager* m_pXStageManager = nullptr;            // 13
};
