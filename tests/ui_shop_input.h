#pragma once

// The shop's UI on a new player's save with the input device and a running
// view, driven one input step at a time: taps and drags go in as the
// device's touches of the frame, Step() runs the shop's input and spends them.

#include "app/CXSystemDevice.h"
#include "app/CXViewEntry.h"
#include "save_testing.h"
#include "ui/CXRenderShopUI.h"

namespace shoptest {

class ShopInputFixture : public savetest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openShop();
        m_systems->Create(SystemsSlot::Device);
        m_view.m_iViewID = CXViewEntry::ID_VIEW_SHOP;
        m_view.m_iState = CXViewEntry::ID_STATE_RUNNING;
        m_view.m_nTick = 100;  // past the view's input hold-off
        shop().SetView(&m_view);
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    }
    CXRenderShopUI& shop() { return *m_systems->m_pXRenderShopUI; }
    CXSystemDevice& device() { return *m_systems->m_pXSystemDevice; }
    // A click at a design point, seen by the next step.
    void Tap(float x, float y) {
        const PVRTVec2 engine(x, 720.0f - y);
        device().Set(XTouchControl::ID_TOUCH_BEGAN, engine, engine);
        device().Set(XTouchControl::ID_TOUCH_ENDED, engine, engine);
    }
    void Drag(float x, float y, float dx, float dy) {
        const PVRTVec2 from(x, 720.0f - y), to(x + dx, 720.0f - (y + dy));
        device().Set(XTouchControl::ID_TOUCH_MOVED, to, from);
    }
    // One step of the shop's input, then the frame's touches are spent.
    void Step() {
        shop().MoveShopState();
        device().Release();
    }

    CXViewEntry m_view;
};

}  // namespace shoptest
