#pragma once

// The shop UI in a registry of its own with the input device and the sound,
// the game server and save files of save_testing.h (saves in a temporary
// folder, the test clock), a recorded host and the log. Pages are driven by
// calling their steps with touches put into the device, one frame at a time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CXSystemDevice.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBilling.h"
#include "host/CXGameInBuy.h"
#include "platform/Log.h"
#include "platform/services/Recording.h"
#include "save_testing.h"
#include "ui/CXRenderShopUI.h"

namespace shoptest {

using Shop = CXRenderShopUI;

// Offsets of the progress file (the 8-byte header, then the user-info block).
constexpr std::size_t kGemsAt = 72, kGoldAt = 76, kHeartsAt = 80, kHeartTimeAt = 84, kPointTimeAt = 92;
constexpr std::size_t heroPowerAt(int c) { return 116 + 8 * c; }
constexpr std::size_t heroEnergyAt(int c) { return 120 + 8 * c; }
constexpr std::size_t petLevelAt(int p) { return 180 + 8 * p; }

class ShopFixture : public savetest::GameFixture {
protected:
    void SetUp() override {
        savetest::GameFixture::SetUp();
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        auto host = std::make_unique<pf::RecordingHostRuntime>();
        m_host = host.get();
        pf::Director::get().services().host = std::move(host);
        CXGameInBilling::TakePurchases();
        m_buy = new CXGameInBuy();
        m_systems = new CXSystems();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Device, Music, ShopUI}) m_systems->Create(slot);
        m_view.m_iViewID = CXViewEntry::ID_VIEW_SHOP;
        m_view.m_iState = CXViewEntry::ID_STATE_RUNNING;
        shop().SetView(&m_view);
        // The shop's first frame loads the progress file (a new player here).
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    }

    void TearDown() override {
        CXGameInBilling::TakePurchases();
        delete m_buy;
        m_buy = nullptr;
        savetest::GameFixture::TearDown();
        pf::setLogSink(nullptr);
    }

    // Stores `change` of the user info into the progress file and the live block.
    template <typename Change>
    void SetSave(Change change) {
        change(live());
        stored() = live();
        files().m_pFileGameData->OnSave();
    }

    // A touch that begins and ends at `at` within one frame (design pixels).
    void Tap(PVRTVec2 at) {
        Touch(XTouchControl::ID_TOUCH_BEGAN, at, at);
        Touch(XTouchControl::ID_TOUCH_ENDED, at, at);
    }
    void Touch(int phase, PVRTVec2 at, PVRTVec2 previous) {
        device().Set(phase, PVRTVec2(at.x, 720.0f - at.y), PVRTVec2(previous.x, 720.0f - previous.y));
    }
    // One frame of `step` (a page step of the shop), then the touches go.
    template <typename Step>
    void Frame(Step step) {
        (shop().*step)();
        Draw();
        device().Release();
    }
    // What the frame draws of these pages, so that every drawing runs too.
    void Draw() {
        Shop& s = shop();
        switch (s.m_iShopState) {
            case Shop::ID_SHOP_SELECT_HERO: s.DrawSelectCharacter(); break;
            case Shop::ID_SHOP_SELECT_PET: s.DrawSelectPet(); break;
            case Shop::ID_SHOP_LEVELUP_HERO: s.DrawLevelupCharacter(); break;
            case Shop::ID_SHOP_LEVELUP_PET: s.DrawLevelupPet(); break;
            case Shop::ID_SHOP_GEMS: s.DrawGameMoneyDiamond(); break;
            case Shop::ID_SHOP_GOLD: s.DrawGameMoneyGold(); break;
            case Shop::ID_SHOP_HEARTS: s.DrawGameMoneyHeart(); break;
            case Shop::ID_SHOP_EXCHANGE_GOLD: s.DrawGameMoneyGold(), s.DrawPopUpBuyGold(); break;
            case Shop::ID_SHOP_EXCHANGE_HEART: s.DrawGameMoneyHeart(), s.DrawPopUpBuyHeart(); break;
            default: break;
        }
        s.DrawGameMoneyBar();
        s.DrawPopUpLayer();
        s.DrawPopUpReward();
    }
    template <typename Step>
    void TapFrame(Step step, PVRTVec2 at) {
        Tap(at);
        Frame(step);
    }

    int LogCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : m_log) n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<int> HostRequests() const {
        std::vector<int> items;
        for (const auto& call : m_host->calls)
            if (call.method == "OnRequest" && call.intArg) items.push_back(*call.intArg);
        return items;
    }

    Shop& shop() { return *m_systems->m_pXRenderShopUI; }
    CXSystemDevice& device() { return *m_systems->m_pXSystemDevice; }

    std::vector<std::string> m_log;
    pf::RecordingHostRuntime* m_host = nullptr;
    CXGameInBuy* m_buy = nullptr;
    CXViewEntry m_view;
};

}  // namespace shoptest
