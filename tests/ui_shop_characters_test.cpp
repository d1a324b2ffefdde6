// The shop's hero and pet pages: buying with gems or gold and each shortage,
// the purchase confirmation, level-ups up to MAX with their costs, choosing,
// the scrolling list with drags and springs, and bad values in the save.

#include <gtest/gtest.h>

#include <cstring>

#include "data/CXTextTables.h"
#include "ui_shop_testing.h"

namespace {

using shoptest::Shop;
using shoptest::ShopFixture;

// Centres of list item n (0 = leftmost) of a freshly opened list.
PVRTVec2 cardAt(int n) { return PVRTVec2(221.0f + 210.0f * static_cast<float>(n), 310.0f); }
// The button sits in its card's column, 175 lower. Item 2, for example, is at x = 221 + 420 = 641.
// This holds while the list's offset is the -100 that OpenList sets.
PVRTVec2 itemButtonAt(int n) { return PVRTVec2(221.0f + 210.0f * static_cast<float>(n), 485.0f); }
// The level-up pages.
const PVRTVec2 kPowerButton(838.0f, 478.0f);   // also the hero's buy button
const PVRTVec2 kEnergyButton(838.0f, 548.0f);
const PVRTVec2 kPetButton(836.0f, 479.0f);     // level-up or buy
const PVRTVec2 kLevelupClose(934.0f, 135.0f);
const PVRTVec2 kPetTab(649.0f, 60.0f);
const PVRTVec2 kListClose(1240.0f, 60.0f);

using ShopAction = void (Shop::*)();

// Puts the shop straight on a page by writing its state, without tapping through the pages before
// it. The tests then run that page's own step function and compare the live record with the saved
// bytes.
class ShopCharacterTest : public ShopFixture {
protected:
    // The frame opens a list with its offset at -100.
    void OpenList(int page) {
        // The state picks the page, and the scroll slot must match it: 0 for heroes, 1 for pets.
        // The tap positions above are wrong for another offset.
        shop().m_iShopState = page;
        shop().m_pScroll[page == Shop::ID_SHOP_SELECT_HERO ? 0 : 1] = -100.0f;
    }
    // The index is the record's number, not its place in the list: pet 11 is opened with 11
    // although it is shown at position 4.
    void OpenLevelup(int page, int index) {
        shop().m_iShopState = page;
        shop().m_pCursor[page == Shop::ID_SHOP_LEVELUP_HERO ? 0 : 1] = index;
    }
    // The step has to fit the page that is open. Any page other than the hero list gets the pet
    // step.
    static ShopAction ListStep(int page) {
        return page == Shop::ID_SHOP_SELECT_HERO ? &Shop::MoveSelectCharacter : &Shop::MoveSelectPet;
    }
    // Compares the whole record byte by byte, so a change in any field is caught without naming
    // it. The snapshot has to be taken after the test's own edits.
    bool LiveUnchanged(const XUserInfo& before) { return std::memcmp(&before, &live(), sizeof before) == 0; }
    // Looks the text up in the current language, so expectations name a table entry and not the
    // wording.
    std::string Message(int entry) { return GetShopMessage(entry, GetCurrentLanguage()); }
};

// --- Buying ------------------------------------------------------------------

TEST_F(ShopCharacterTest, APetBoughtWithGoldIsPaidGivenAndSavedButNotChosen) {
    // Pet 9 costs 4000, so 5000 leaves the 1000 checked below.
    SetSave([](XUserInfo& u) { u.m_iGold = 5000; });
    OpenList(Shop::ID_SHOP_SELECT_PET);
    TapFrame(&Shop::MoveSelectPet, itemButtonAt(1));  // pets show as 13, 9, 8, 12, 11
    ASSERT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_BUY_PET);
    EXPECT_EQ(live().m_iGold, 5000);  // nothing paid before OK

    // Stands for the OK of the popup. The popup opened by the tap must still be set, as an OK
    // without one buys nothing.
    shop().BuyPet();
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NONE);
    EXPECT_EQ(live().m_iGold, 1000);
    EXPECT_EQ(live().m_XPetLevel[9].iAPLV, 1);
    // Still the new player's pet: buying does not choose.
    EXPECT_EQ(live().m_iMyPet, 13);
    EXPECT_EQ(shop().m_bShowMessage, 1);
    EXPECT_EQ(shop().m_strMessage, Message(10));
    // The file is read again and checked apart from the live record, so a purchase that stayed in
    // memory would fail here.
    const auto bytes = progressBytes();
    EXPECT_EQ(savetest::get32(bytes, shoptest::kGoldAt), 1000);
    EXPECT_EQ(savetest::get32(bytes, shoptest::petLevelAt(9)), 1);
}

TEST_F(ShopCharacterTest, EachPriceIsCheckedAgainstTheWalletBeforeItIsAsked) {
    // Position is the place in the list and record the index in the level arrays; hero 0, for
    // instance, is shown at position 1. The two amounts after the purchase are read in the rows
    // that reach a buy popup and are fillers in the shortage rows.
    struct Case {
        const char* name;
        int page, position, record, gems, gold;
        int popup;
        int gemsAfter, goldAfter;
    };
    const Case cases[] = {
        {"hero 2, one gem short", Shop::ID_SHOP_SELECT_HERO, 2, 2, 11, 99999, Shop::ID_SHOP_POPUP_NO_GEMS, 0, 0},
        {"hero 2 for 12 gems", Shop::ID_SHOP_SELECT_HERO, 2, 2, 12, 7, Shop::ID_SHOP_POPUP_BUY_HERO, 0, 7},
        {"hero 0, one gold short", Shop::ID_SHOP_SELECT_HERO, 1, 0, 50, 4999, Shop::ID_SHOP_POPUP_NO_GOLD, 0, 0},
        {"hero 0 for 5000 gold", Shop::ID_SHOP_SELECT_HERO, 1, 0, 3, 5000, Shop::ID_SHOP_POPUP_BUY_HERO, 3, 0},
        {"pet 11, one gold short", Shop::ID_SHOP_SELECT_PET, 4, 11, 9, 9999, Shop::ID_SHOP_POPUP_NO_GOLD, 0, 0},
        {"pet 11 for 10000 gold", Shop::ID_SHOP_SELECT_PET, 4, 11, 0, 12000, Shop::ID_SHOP_POPUP_BUY_PET, 0, 2000},
        {"pet 12 with a negative wallet", Shop::ID_SHOP_SELECT_PET, 3, 12, -5, -5, Shop::ID_SHOP_POPUP_NO_GOLD, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework sets up once per test, so the fixture is renewed by hand. Otherwise
        // the heroes, pets and wallet of one row would carry over to the next.
        TearDown();
        SetUp();
        SetSave([&](XUserInfo& u) {
            u.m_iDiamond = c.gems;
            u.m_iGold = c.gold;
        });
        // Taken after the wallet is set and before the tap, so both snapshots show what the tap
        // alone changed.
        const XUserInfo before = live();
        const auto bytesBefore = progressBytes();
        OpenList(c.page);
        TapFrame(ListStep(c.page), itemButtonAt(c.position));
        EXPECT_EQ(shop().m_iPopUpType, c.popup);
        EXPECT_EQ(shop().m_iShopState, c.page);
        // A shortage must leave memory and file alone, and there is no purchase to confirm, so the
        // row ends here.
        if (c.popup == Shop::ID_SHOP_POPUP_NO_GEMS || c.popup == Shop::ID_SHOP_POPUP_NO_GOLD) {
            EXPECT_TRUE(LiveUnchanged(before));
            EXPECT_EQ(progressBytes(), bytesBefore);
            continue;
        }
        const bool hero = c.page == Shop::ID_SHOP_SELECT_HERO;
        // Just the asked currency is taken: hero 2 turns 12 gems into 0 and leaves the 7 gold.
        hero ? shop().BuyCharacter() : shop().BuyPet();
        EXPECT_EQ(live().m_iDiamond, c.gemsAfter);
        EXPECT_EQ(live().m_iGold, c.goldAfter);
        EXPECT_EQ(shop().m_strMessage, Message(hero ? 9 : 10));
        const auto bytes = progressBytes();
        EXPECT_EQ(savetest::get32(bytes, shoptest::kGemsAt), c.gemsAfter);
        EXPECT_EQ(savetest::get32(bytes, shoptest::kGoldAt), c.goldAfter);
        // A bought hero starts with both power and energy at 1, while a pet has a single level.
        if (hero) {
            EXPECT_EQ(savetest::get32(bytes, shoptest::heroPowerAt(c.record)), 1);
            EXPECT_EQ(savetest::get32(bytes, shoptest::heroEnergyAt(c.record)), 1);
        } else {
            EXPECT_EQ(savetest::get32(bytes, shoptest::petLevelAt(c.record)), 1);
        }
    }
}

TEST_F(ShopCharacterTest, APurchaseWhosePriceOrWalletChangedBeforeOkIsRefused) {
    // The wallet covers hero 2's 12 gems and also hero 0's 5000 gold, so the refusal below can't
    // come from a shortage.
    SetSave([](XUserInfo& u) {
        u.m_iDiamond = 12;
        u.m_iGold = 20000;
    });
    // The highlighted hero changed under the open popup: hero 0 costs gold, not 12 gems.
    OpenList(Shop::ID_SHOP_SELECT_HERO);
    TapFrame(&Shop::MoveSelectCharacter, itemButtonAt(2));
    ASSERT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_BUY_HERO);
    XUserInfo before = live();
    auto bytes = progressBytes();
    // Moves the highlight from hero 2 to hero 0 behind the open popup, which was agreed for 12
    // gems.
    shop().m_pCursor[0] = 0;
    shop().BuyCharacter();
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NONE);
    EXPECT_TRUE(LiveUnchanged(before));
    EXPECT_EQ(progressBytes(), bytes);
    EXPECT_EQ(LogCount("changed before OK"), 1);

    // An OK that no popup of this list asked for buys nothing.
    shop().BuyPet();
    EXPECT_TRUE(LiveUnchanged(before));

    // The gems went elsewhere before OK: the shortage popup instead.
    TapFrame(&Shop::MoveSelectCharacter, itemButtonAt(2));
    ASSERT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_BUY_HERO);
    // One gem under the price, written to the live record alone. The snapshot is therefore taken
    // again, while the bytes from before must still match the file.
    live().m_iDiamond = 11;
    before = live();
    shop().BuyCharacter();
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NO_GEMS);
    EXPECT_TRUE(LiveUnchanged(before));
    EXPECT_EQ(progressBytes(), bytes);
}

// --- Level-ups ---------------------------------------------------------------

TEST_F(ShopCharacterTest, EveryLevelUpToMaxCostsItsTableCostAndThenIsNoLongerOffered) {
    // Base and step of the cost of each level-up.
    struct Case {
        int page, record, stat;  // stat: 0 power (or a pet's level), 1 energy
        int base, step;
    };
    const Case cases[] = {
        {Shop::ID_SHOP_LEVELUP_HERO, 0, 0, 5000, 3000}, {Shop::ID_SHOP_LEVELUP_HERO, 0, 1, 3000, 2000},
        {Shop::ID_SHOP_LEVELUP_HERO, 1, 0, 4000, 3000}, {Shop::ID_SHOP_LEVELUP_HERO, 1, 1, 2000, 2000},
        {Shop::ID_SHOP_LEVELUP_HERO, 2, 0, 8000, 3000}, {Shop::ID_SHOP_LEVELUP_HERO, 2, 1, 4000, 3000},
        {Shop::ID_SHOP_LEVELUP_PET, 11, 0, 8000, 3000}, {Shop::ID_SHOP_LEVELUP_PET, 0, 0, 20000, 4000},
    };
    // More than the dearest row needs: pet 0 takes 9 x 20000 + 36 x 4000 = 324000 to reach level
    // 10, so no level-up here fails for lack of gold.
    constexpr int kStartGold = 1000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " record " << c.record << " stat " << c.stat);
        TearDown();
        SetUp();
        const bool hero = c.page == Shop::ID_SHOP_LEVELUP_HERO;
        // Level 1 makes the hero or pet owned. At level 0 the same button would ask the purchase
        // price.
        SetSave([&](XUserInfo& u) {
            u.m_iGold = kStartGold;
            (hero ? u.m_XCharactorLevel : u.m_XPetLevel)[c.record] = {1, 1};
        });
        OpenLevelup(c.page, c.record);
        const PVRTVec2 button = !hero ? kPetButton : c.stat == 0 ? kPowerButton : kEnergyButton;
        const ShopAction step = hero ? &Shop::MoveLevelupCharacter : &Shop::MoveLevelupPet;
        // Fetches the live record on each call, so it shows the level after the latest tap. Pet
        // rows have stat 0 and read the power field, where a pet's level is kept.
        auto level = [&] {
            const XFileLevel& l = (hero ? live().m_XCharactorLevel : live().m_XPetLevel)[c.record];
            return c.stat == 0 ? l.iAPLV : l.iHPLV;
        };
        int gold = kStartGold;
        // Nine level-ups lead from 1 to 10. Hero 0's power costs 5000 at level 1 and 5000 + 3000 x
        // 8 = 29000 at level 9.
        for (int from = 1; from < 10; ++from) {
            SCOPED_TRACE(from);
            const int cost = c.base + c.step * (from - 1);
            // Asked before the tap, because the tap raises the level and with it the next cost.
            // Kind 0 is power, 1 energy and 2 a pet.
            EXPECT_EQ(shop().GetCostUpgrade(hero ? c.stat : 2, c.record), cost);
            TapFrame(step, button);
            gold -= cost;
            EXPECT_EQ(level(), from + 1);
            EXPECT_EQ(live().m_iGold, gold);
            // A level-up asks for no confirmation and stays on its page, which lets the loop tap
            // the same button again.
            EXPECT_EQ(shop().m_iShopState, c.page);
            EXPECT_EQ(shop().m_strMessage, Message(!hero ? 8 : c.stat == 0 ? 6 : 7));
        }
        // At MAX the button is gone: a tap there buys nothing.
        TapFrame(step, button);
        EXPECT_EQ(level(), 10);
        EXPECT_EQ(live().m_iGold, gold);
        // One read after the last tap covers the sum of all nine payments. Hero 0's power takes
        // 153000 in total and leaves 847000.
        const auto bytes = progressBytes();
        EXPECT_EQ(savetest::get32(bytes, shoptest::kGoldAt), gold);
        const std::size_t at = !hero         ? shoptest::petLevelAt(c.record)
                               : c.stat == 0 ? shoptest::heroPowerAt(c.record)
                                             : shoptest::heroEnergyAt(c.record);
        EXPECT_EQ(savetest::get32(bytes, at), 10);
    }
}

TEST_F(ShopCharacterTest, ALevelUpOneGoldShortOpensTheGoldPopupAndChangesNothing) {
    // Hero 0's energy from 9 to 10 costs 3000 + 2000 x 8.
    SetSave([](XUserInfo& u) {
        // One below the cost of 19000.
        u.m_iGold = 18999;
        // Power and energy differ on purpose. A cost taken from power 3 would be 5000 + 3000 x 2 =
        // 11000, which this wallet could pay, and no popup would open.
        u.m_XCharactorLevel[0] = {3, 9};
    });
    const XUserInfo before = live();
    const auto bytes = progressBytes();
    OpenLevelup(Shop::ID_SHOP_LEVELUP_HERO, 0);
    TapFrame(&Shop::MoveLevelupCharacter, kEnergyButton);
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NO_GOLD);
    EXPECT_TRUE(LiveUnchanged(before));
    EXPECT_EQ(progressBytes(), bytes);

    // Closes the popup by hand so that the second tap meets the plain page again.
    shop().m_iPopUpType = Shop::ID_SHOP_POPUP_NONE;
    // Exactly the cost: the check must let an equal amount through and leave 0.
    live().m_iGold = 19000;
    TapFrame(&Shop::MoveLevelupCharacter, kEnergyButton);
    EXPECT_EQ(live().m_XCharactorLevel[0].iHPLV, 10);
    EXPECT_EQ(live().m_iGold, 0);
}

TEST_F(ShopCharacterTest, TheCostOfUnknownKindsAndRecordsIsZero) {
    struct Case {
        int kind, index, cost;
    };
    // Hero 1 power at its start level 1, pet 13 likewise; the rest are outside the offer.
    const Case cases[] = {{0, 1, 4000}, {2, 13, 4000}, {3, 1, 0}, {-1, 1, 0}, {0, 3, 0}, {0, -1, 0}, {2, 14, 0}};
    // The rows with kinds 3 and -1 use the valid index 1, so the kind alone makes them zero.
    // Indices 3 and 14 are one past the last hero and the last pet.
    for (const Case& c : cases) EXPECT_EQ(shop().GetCostUpgrade(c.kind, c.index), c.cost) << c.kind << " " << c.index;
}

TEST_F(ShopCharacterTest, ANotOwnedHeroOrPetOnItsLevelUpPageOffersItsPrice) {
    // Plenty for hero 0's 5000 gold, so the first tap must open the purchase popup.
    SetSave([](XUserInfo& u) { u.m_iGold = 100000; });
    OpenLevelup(Shop::ID_SHOP_LEVELUP_HERO, 0);
    TapFrame(&Shop::MoveLevelupCharacter, kPowerButton);
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_BUY_HERO);
    // Level 0 means not owned. The tap asked for the price and gave nothing yet.
    EXPECT_EQ(live().m_XCharactorLevel[0].iAPLV, 0);

    shop().m_iPopUpType = Shop::ID_SHOP_POPUP_NONE;
    OpenLevelup(Shop::ID_SHOP_LEVELUP_PET, 0);  // 50 gems, 5 owned
    TapFrame(&Shop::MoveLevelupPet, kPetButton);
    // Pet 0 is priced in gems, and the 100000 gold does not make up for the missing ones.
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NO_GEMS);
    EXPECT_EQ(live().m_iGold, 100000);
}

// --- Choosing and the pages ----------------------------------------------------

TEST_F(ShopCharacterTest, SelectChoosesAnOwnedHeroForNowAndTheChosenOneOpensItsLevelUp) {
    SetSave([](XUserInfo& u) { u.m_XCharactorLevel[0] = {1, 1}; });
    OpenList(Shop::ID_SHOP_SELECT_HERO);
    // Position 1 holds hero 0, which is owned but not chosen, so this tap chooses it. The same tap
    // further down finds it chosen and opens its level-up page.
    TapFrame(&Shop::MoveSelectCharacter, itemButtonAt(1));
    EXPECT_EQ(live().m_iMyCharacter, 0);
    // The bytes at 104 hold the saved choice. They still say hero 1 while the live record already
    // says 0.
    EXPECT_EQ(savetest::get32(progressBytes(), 104), 1);  // sent when a stage starts
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_SELECT_HERO);

    TapFrame(&Shop::MoveSelectCharacter, itemButtonAt(1));
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_LEVELUP_HERO);
    EXPECT_EQ(shop().m_pCursor[0], 0);
    EXPECT_EQ(LogCount("이미 고른 캐릭터임"), 1);

    // Closing leads back to the list the page came from, not to the main page.
    TapFrame(&Shop::MoveLevelupCharacter, kLevelupClose);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_SELECT_HERO);

    // A card opens its level-up page, owned or not.
    TapFrame(&Shop::MoveSelectCharacter, cardAt(2));
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_LEVELUP_HERO);
    EXPECT_EQ(shop().m_pCursor[0], 2);
}

TEST_F(ShopCharacterTest, TheTabsSwitchListsFromTheStartAndCloseLeavesForTheMainPage) {
    OpenList(Shop::ID_SHOP_SELECT_HERO);
    // Leaves the pet list scrolled away, so the check for -100 proves that the tab resets it.
    shop().m_pScroll[1] = 150.0f;
    TapFrame(&Shop::MoveSelectCharacter, kPetTab);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_SELECT_PET);
    EXPECT_FLOAT_EQ(shop().m_pScroll[1], -100.0f);
    // The tab has switched the page, so the pet step handles this tap.
    TapFrame(&Shop::MoveSelectPet, kListClose);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_MAIN);
}

// --- Scrolling ---------------------------------------------------------------

TEST_F(ShopCharacterTest, AFingerMovingMoreThanTheTapLimitCancelsTheCardUnderIt) {
    struct Case {
        // A finger travel of 1 moves the list 1.65, under the limit, and the card still opens. A
        // travel of 2 moves it 3.3 and counts as a drag, in either direction.
        float dx;
        bool opened;
    };
    // 1.65 pixels of list per pixel of finger; more than 2 drags.
    const Case cases[] = {{1.0f, true}, {-1.0f, true}, {2.0f, false}, {-2.0f, false}, {30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        TearDown();
        SetUp();
        OpenList(Shop::ID_SHOP_SELECT_HERO);
        const PVRTVec2 from = cardAt(1), to(from.x + c.dx, from.y);
        // The arguments are the phase, the position now and the position before. A new touch has
        // no earlier position and passes the same point twice.
        Touch(XTouchControl::ID_TOUCH_BEGAN, from, from);
        // One frame per phase, so the step handles the press, the move and the lift in turn.
        Frame(&Shop::MoveSelectCharacter);
        Touch(XTouchControl::ID_TOUCH_MOVED, to, from);
        Frame(&Shop::MoveSelectCharacter);
        Touch(XTouchControl::ID_TOUCH_ENDED, to, to);
        Frame(&Shop::MoveSelectCharacter);
        EXPECT_EQ(shop().m_iShopState, c.opened ? Shop::ID_SHOP_LEVELUP_HERO : Shop::ID_SHOP_SELECT_HERO);
    }
}

TEST_F(ShopCharacterTest, AFlungListCoastsWithinItsBoundsAndSpringsBackToItsEnds) {
    struct Case {
        int page;
        float dx;       // finger travel per frame, four frames
        // Both lists rest at -105 when pulled right. Pulled left, the pets rest 420 further than
        // the heroes, which is two more cards of 210 each.
        float settled;  // where the list rests
    };
    const Case cases[] = {
        {Shop::ID_SHOP_SELECT_HERO, 60.0f, -105.0f}, {Shop::ID_SHOP_SELECT_HERO, -60.0f, -290.0f},
        {Shop::ID_SHOP_SELECT_PET, 60.0f, -105.0f},  {Shop::ID_SHOP_SELECT_PET, -60.0f, -710.0f},
        {Shop::ID_SHOP_SELECT_HERO, 5.0f, -105.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.dx);
        TearDown();
        SetUp();
        OpenList(c.page);
        const int list = c.page == Shop::ID_SHOP_SELECT_HERO ? 0 : 1;
        // The list may run past its resting place before the spring pulls it back: 130 beyond -290
        // for heroes and 130 beyond -710 for pets.
        const float lowest = list == 0 ? -420.0f : -840.0f;
        PVRTVec2 at(640.0f, 300.0f);
        Touch(XTouchControl::ID_TOUCH_BEGAN, at, at);
        Frame(ListStep(c.page));
        for (int i = 0; i < 4; ++i) {
            const PVRTVec2 next(at.x + c.dx, at.y);
            Touch(XTouchControl::ID_TOUCH_MOVED, next, at);
            // Keeps this position as the previous one of the next move, so each frame reports a
            // travel of dx and not the sum since the press.
            at = next;
            Frame(ListStep(c.page));
        }
        Touch(XTouchControl::ID_TOUCH_ENDED, at, at);
        // Coasting and spring run on with the finger lifted. The bounds must hold in every one of
        // these frames, and the list must be at rest by the last.
        for (int frame = 0; frame < 90; ++frame) {
            Frame(ListStep(c.page));
            ASSERT_LE(shop().m_pScroll[list], 210.0f);
            ASSERT_GE(shop().m_pScroll[list], lowest);
        }
        // The row with 5 drags the list by 4 x 5 x 1.65 = 33 from its opening offset of -100, and
        // even that must settle at -105.
        EXPECT_FLOAT_EQ(shop().m_pScroll[list], c.settled);
        EXPECT_EQ(shop().m_iShopState, c.page);  // a fling opens nothing
    }
}

// --- Bad values in the save ----------------------------------------------------

TEST_F(ShopCharacterTest, LevelsOutsideZeroToTenAreLoggedOnceAndReadAsTheNearestLevel) {
    // As a damaged file would hold them.
    auto bytes = progressBytes();
    // Enough gold that no tap below can fail for a shortage and hide how a level was read.
    savetest::put32(bytes, shoptest::kGoldAt, 100000);
    savetest::put32(bytes, shoptest::heroPowerAt(1), 15);
    savetest::put32(bytes, shoptest::heroEnergyAt(1), -3);
    savetest::put32(bytes, shoptest::petLevelAt(13), -4);
    writeBytes("xfile_gamedata.xpp", bytes);
    // Has the server read the edited file into the live record. Without this the page would still
    // show the levels from the fixture's setup.
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);

    // Power 15 is MAX: nothing to buy. Energy -3 is level 0 of an owned hero: its first level-up.
    OpenLevelup(Shop::ID_SHOP_LEVELUP_HERO, 1);
    TapFrame(&Shop::MoveLevelupCharacter, kPowerButton);
    EXPECT_EQ(live().m_XCharactorLevel[1].iAPLV, 10);
    EXPECT_EQ(live().m_iGold, 100000);
    TapFrame(&Shop::MoveLevelupCharacter, kEnergyButton);
    // Counted up from 0 and not from -3.
    EXPECT_EQ(live().m_XCharactorLevel[1].iHPLV, 1);
    // The first level-up from 0 costs the base of 2000, the same as from level 1.
    EXPECT_EQ(live().m_iGold, 98000);
    // More frames over the same record must not log again: the count stays at one line for power
    // and one for energy.
    for (int i = 0; i < 5; ++i) Frame(&Shop::MoveLevelupCharacter);
    EXPECT_EQ(LogCount("outside 0..10"), 2);

    // Pet 13 at -4 is not owned: its buy button asks its price.
    OpenList(Shop::ID_SHOP_SELECT_PET);
    // Position 0 is pet 13. Its bad level is first looked at on this page, which adds the third
    // log line.
    TapFrame(&Shop::MoveSelectPet, itemButtonAt(0));
    EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_BUY_PET);
    EXPECT_EQ(LogCount("outside 0..10"), 3);
}

TEST_F(ShopCharacterTest, IndicesOutsideTheOfferChangeNothing) {
    // A chosen hero no list shows: the list still works and a select repairs it.
    SetSave([](XUserInfo& u) { u.m_iMyCharacter = 99; });
    OpenList(Shop::ID_SHOP_SELECT_HERO);
    // The hero list starts with hero 1, so this tap replaces the unknown 99 with a valid choice.
    TapFrame(&Shop::MoveSelectCharacter, itemButtonAt(0));
    EXPECT_EQ(live().m_iMyCharacter, 1);

    // A level-up page for a record that does not exist goes back to its list.
    for (int cursor : {14, -1, 1000}) {
        SCOPED_TRACE(cursor);
        // 14 is one past the last pet and -1 one before the first. The page has to notice this
        // before it uses the cursor as an index.
        OpenLevelup(Shop::ID_SHOP_LEVELUP_PET, cursor);
        // Taken after the cursor is set, and it covers both the tap and the direct call to BuyPet
        // below.
        const XUserInfo before = live();
        TapFrame(&Shop::MoveLevelupPet, kPetButton);
        EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_SELECT_PET);
        EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NONE);
        shop().BuyPet();  // nor does an OK with such a cursor buy anything
        EXPECT_TRUE(LiveUnchanged(before));
    }
}

}  // namespace
