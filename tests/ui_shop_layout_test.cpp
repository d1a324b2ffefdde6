// The main page's layout against its input: a tap at the centre of every
// area the page draws a button in does that button's job and nothing else,
// and no two areas overlap, so no tap can reach two buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CXViewEntry.h"
#include "save_testing.h"
#include "ui/CXRenderShopLayout.h"
#include "ui/CXRenderShopUI.h"
#include "ui_shop_input.h"

namespace {

using UI = CXRenderShopUI;
namespace layout = shoplayout;

class ShopLayout : public shoptest::ShopInputFixture {
protected:
    void TapAndStep(PVRTVec2 at) {
        Tap(at.x, at.y);
        Step();
    }
    int BoostsOn() { return static_cast<int>(std::count(std::begin(server().m_bBoostItem), std::end(server().m_bBoostItem), 1)); }
};

// The page each press record of the main page opens.
int PageOf(int button) {
    switch (button) {
        case UI::ID_BUTTON_START: return UI::ID_SHOP_MISSION;
        case UI::ID_BUTTON_OPTIONS: return UI::ID_SHOP_OPTIONS;
        case UI::ID_BUTTON_GEMS: return UI::ID_SHOP_GEMS;
        case UI::ID_BUTTON_GOLD: return UI::ID_SHOP_GOLD;
        case UI::ID_BUTTON_HEARTS: return UI::ID_SHOP_HEARTS;
        case UI::ID_BUTTON_HERO: return UI::ID_SHOP_SELECT_HERO;
        case UI::ID_BUTTON_PET: return UI::ID_SHOP_SELECT_PET;
        default: return UI::ID_SHOP_MAIN;  // the back button and the boosts stay on the page
    }
}

TEST_F(ShopLayout, ATapAtTheCentreOfEachDrawnButtonDoesThatButtonsJobAlone) {
    for (int i = 0; i < layout::kMainButtonCount; ++i) {
        const layout::XMainButton row = layout::MainButton(i);
        SCOPED_TRACE(testing::Message() << "row " << i << " button " << row.iButton);
        shop().m_iShopState = UI::ID_SHOP_MAIN;
        std::fill(std::begin(server().m_bBoostItem), std::end(server().m_bBoostItem), 0);
        live().m_iGold = 100000;
        m_view.m_iNextViewID = 0;

        TapAndStep(row.rect.Centre());
        EXPECT_EQ(shop().m_iShopState, PageOf(row.iButton));
        EXPECT_EQ(shop().m_iPopUpType, UI::ID_SHOP_POPUP_NONE);
        EXPECT_EQ(m_view.m_iNextViewID, row.iButton == UI::ID_BUTTON_BACK ? CXViewEntry::ID_VIEW_TITLE : 0);
        if (row.iButton < 0) {
            // A boost slot: its boost alone is switched on and described.
            EXPECT_EQ(BoostsOn(), 1);
            EXPECT_EQ(server().m_bBoostItem[shop().m_iSelectItem], 1);
        } else {
            EXPECT_EQ(BoostsOn(), 0);
        }
    }
}

TEST_F(ShopLayout, NoTwoButtonAreasOverlapAndEachLiesOnTheScreen) {
    const auto overlap = [](const layout::XRect& a, const layout::XRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (int i = 0; i < layout::kMainButtonCount; ++i) {
        const layout::XRect a = layout::MainButton(i).rect;
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_GE(a.x, 0.0f);
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.x + a.w, UI::kScreenW);
        EXPECT_LE(a.y + a.h, UI::kScreenH);
        for (int j = i + 1; j < layout::kMainButtonCount; ++j)
            EXPECT_FALSE(overlap(a, layout::MainButton(j).rect)) << "with row " << j;
    }
}

}  // namespace
