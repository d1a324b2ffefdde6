#pragma once

#include <initializer_list>

#include "registry/CXSlots.h"

// A screen: owns the per-screen registry, loads over one or more frames,
// then runs its UI every frame and leaves through a fade to black.
class CXViewEntry {
public:
    static constexpr int ID_VIEW_NONE = 0;
    static constexpr int ID_VIEW_BATTLE = 1;
    static constexpr int ID_VIEW_SHOP = 2;
    static constexpr int ID_VIEW_TITLE = 3;
    static constexpr int ID_VIEW_LOGO = 4;
    static constexpr int ID_STATE_LOADING = 0;
    static constexpr int ID_STATE_RUNNING = 1;
    static constexpr int ID_FADE_IN = 0;
    static constexpr int ID_FADE_OUT = 1;
    // Touches reach a view only after this many of its frames.
    static constexpr unsigned kInputHoldOffTicks = 14;

    virtual ~CXViewEntry() = default;
    virtual void Initialize();
    virtual void Release() {}
    virtual void OnLoading();
    virtual void OnRunning();
    virtual void OnTransform() {}
    virtual void OnRender2D() {}
    virtual bool OnLoadTexture() { return true; }
    virtual void OnLoadParams() {}
    virtual bool OnLoadObjects() { return true; }
    virtual void OnState();

    void SetViewID(int id, int change);
    bool IsNextView() const { return m_iNextViewID != 0 || m_bChangeView != 0; }
    bool DrawFade(int mode);
    // Every view's UI calls this from its per-frame step; the touches of a
    // frame are delivered before that step, so they count from the frame
    // after the one that enables.
    void SetEnableButtons() { m_bEnableButtons = m_nTick > kInputHoldOffTicks ? 1 : 0; }

    int m_iState = ID_STATE_LOADING;
    int m_iViewID = 0;
    int m_iNextViewID = 0;
    int m_bChangeView = 0;
    int m_bFade = 1;
    int m_bShowLoading = 0;
    int m_bBackKey = 0;
    int m_bExit = 0;
    int m_bEnableButtons = 0;  // held off until the view's UI enables it
    unsigned int m_nTick = 0;
    unsigned int m_nFadeStart = 0;

protected:
    // Deletes any registry and creates the given slots in the given order.
    static void BuildSystems(std::initializer_list<SystemsSlot> slots);
    static void ReleaseSystems();
    // The shop and battle views: the first frame only shows the loading
    // screen; the real loading runs from the second frame under it.
    void OnLoadingBehindScreen();
};
