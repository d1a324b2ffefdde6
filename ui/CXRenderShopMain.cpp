/*
 * Runs and draws the first page of the shop: start and back, the currency and options buttons, the
 * hero and pet panels and the row of six boosts. MoveShopMain reads the touches, and its handlers
 * lead on by setting m_iShopState for another page or m_iNextViewID for another view. Boosts are
 * toggles on the live profile: OnSelectItem takes or returns their gold at once, RefundBoostItems
 * undoes them on the way back to the title, and OnSendData makes the spending final when a run
 * starts. GetStartStage turns the chosen zone and the last zone boost into the stage to play.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "data/CXStateLoader.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSystemInitial.h"
#include "render/CXSpriteData.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderShopLayout.h"
#include "ui/CXRenderShopUI.h"

namespace {

namespace layout = shoplayout;
using UI = CXRenderShopUI;
using Key = XServerInfoString;

// The boost items 1 to 6: gold price; entry item - 1 of the run's boost flags.
constexpr int kBoostPrice[UI::ID_BOOST_COUNT] = {800, 500, 3000, 1500, 2000, 500};
// Items count from 1 but the flags from 0, so each use of these constants subtracts 1: item 4 is
// read at m_bBoostItem[3].
constexpr int kBoostPower = 4;      // hero power +1: counted on the power bar
constexpr int kBoostEnergy = 1;     // hero energy +1: counted on the energy bar
constexpr int kBoostLastZone = 6;   // start in the last zone
// Slots 0 to 5 of the row, left to right, hold these items.
constexpr int kBoostSlotItem[UI::ID_BOOST_COUNT] = {6, 1, 4, 2, 5, 3};
// Has to equal kCardWidth of the mission page, which places its cards by that width; otherwise the
// list would open beside the wanted card.
constexpr float kMissionCardWidth = 420.0f;  // the mission list scrolls by whole cards
// Entry i here, in kMoneyButton and in layout::kMoney belong together. Reorder all three or none,
// or a button opens the wrong page.
constexpr int kMoneyPage[] = {UI::ID_SHOP_GEMS, UI::ID_SHOP_GOLD, UI::ID_SHOP_HEARTS};
constexpr int kMoneyButton[] = {UI::ID_BUTTON_GEMS, UI::ID_BUTTON_GOLD, UI::ID_BUTTON_HEARTS};
constexpr float kListStartScroll = -100.0f;  // the hero and pet lists open scrolled by this

// ui_shopmain01 (slot 0): 0 buttons, 1 panels, 3 boost slots, 4 boost icons, 6 small icons.
constexpr int kButtonAnim = 0, kStartFrame = 0, kOptionsFrame = 1, kBackFrame = 2;
constexpr int kPanelAnim = 1, kHeroPanelFrame = 0, kPetPanelFrame = 1, kDescFrame = 2;
constexpr int kSlotAnim = 3, kSlotFrame = 0, kSlotActiveFrame = 1, kSlotCursorFrame = 2;
constexpr int kBoostIconAnim = 4;
constexpr int kSmallIconAnim = 6, kPowerIcon = 0, kEnergyIcon = 1, kGoldIcon = 3;
// The stat bars of ui_shopmain03 (slot 2), animation 1: the frame, then the fills.
constexpr int kBarAnim = 1, kBarFrameFrame = 0, kBarPowerFrame = 1, kBarEnergyFrame = 2, kBarPetFrame = 3;
// Needed to centre the pet bar under its panel; the fills themselves are drawn by scale factors.
constexpr float kBarLength = 240.0f;  // pixels of a full bar
constexpr int kBarSteps = 10;         // levels a bar shows above the base value
// Also the bound tested before a hero id becomes an index, so raising it needs a sprite slot after
// ID_SLOT_HERO01 and a level entry for the new hero.
constexpr int kHeroShown = 3;         // heroes with a picture in the shop
constexpr int kPetShown = 14;

const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);       // text on the parchment panels
const PVRTVec3 kGoldColour(255.0f, 210.0f, 80.0f);
constexpr float kDescLineGap = 1.35f;  // line height over the size
constexpr float kNameSize = 26.0f, kDescSize = 22.0f, kPriceSize = 26.0f, kSlotPriceSize = 20.0f, kLevelSize = 20.0f;

CXMusic* Music() {
    return doors::Music();
}

// Silent when there is no music object, so callers need no check of their own.
void PlayWave(int id) {
    if (CXMusic* music = Music()) music->PlayWave(id);
}

}  // namespace

// All five handlers run in the same frame, even when an earlier one has already changed
// m_iShopState, so a later one can still replace the page it chose.
void CXRenderShopUI::MoveShopMain() {
    ButtonStart();          // start, or the mission page; the back button
    ButtonGameMoney();      // the three currency pages
    ButtonOptions();        // the options page
    MoveSelectRanking();    // the ranking list scrolls
    MoveRectSelectItems();  // hero and pet panels, the boosts
}

// Does nothing while IsNextView() holds, so neither start nor back is handled then. A start click
// returns before the back button is looked at.
void CXRenderShopUI::ButtonStart() {
    CXSystemDevice* device = doors::SystemDevice();
    CXGameServer* server = doors::GameServer();
    if (!device || !server || m_pView->IsNextView()) return;
    const int highest = server->m_XUserInfo.m_iHistage;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_START], layout::kStart.Pos(), layout::kStart.Size())) {
        m_iMissionZone = highest / ID_STAGES_PER_ZONE;
        // With this boost on there is no zone to pick, so the mission page is skipped and the run
        // starts directly. OnSendData plays its own sound.
        if (server->m_bBoostItem[kBoostLastZone - 1]) {
            OnSendData();
        } else {
            m_iShopState = ID_SHOP_MISSION;
            // Places the highest zone's card at the same spot on the screen whichever zone it is:
            // zone 0 gives 420, zone 1 gives 0 and zone 3 gives -840. MoveMission then pulls the
            // offset back if it lies outside its resting range.
            m_pScroll[6] = static_cast<float>(1 - highest / ID_STAGES_PER_ZONE) * kMissionCardWidth;
            PlayWave(CXMusic::ID_WAVE_START);
        }
        return;
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_BACK], layout::kBack.Pos(), layout::kBack.Size())) {
        // Boosts already took their gold from the live profile, so leaving without this call would
        // cost the player their price for no run.
        RefundBoostItems();
        m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_TITLE;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    }
}

void CXRenderShopUI::ButtonGameMoney() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    for (int i = 0; i < 3; ++i) {
        // The first button clicked wins and ends the loop, so one frame opens at most one page.
        if (!device->IsButtonA(&m_pButtons[kMoneyButton[i]], layout::kMoney[i].Pos(), layout::kMoney[i].Size())) continue;
        m_iShopState = kMoneyPage[i];
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
}

void CXRenderShopUI::ButtonOptions() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device || !device->IsButtonA(&m_pButtons[ID_BUTTON_OPTIONS], layout::kOptions.Pos(), layout::kOptions.Size())) return;
    m_iShopState = ID_SHOP_OPTIONS;
    PlayWave(CXMusic::ID_WAVE_BUTTON);
    const CXGameServer* server = doors::GameServer();
    // Outside single mode, opening the options also calls OnChangeNickName.
    if (server && !server->IsMode(CXGameServer::ID_MODE_SINGLE)) OnChangeNickName();
}

void CXRenderShopUI::MoveRectSelectItems() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    // The hero's picture and stats lead to the same list, so both areas share this one button
    // record.
    CXButton* hero = &m_pButtons[ID_BUTTON_HERO];
    if (device->IsButtonA(hero, layout::kHeroPicture.Pos(), layout::kHeroPicture.Size()) ||
        device->IsButtonA(hero, layout::kHeroStats.Pos(), layout::kHeroStats.Size())) {
        m_iShopState = ID_SHOP_SELECT_HERO;
        m_pScroll[0] = kListStartScroll;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_PET], layout::kPet.Pos(), layout::kPet.Size())) {
        m_iShopState = ID_SHOP_SELECT_PET;
        m_pScroll[1] = kListStartScroll;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
    // Works on the end of a touch inside a slot and keeps no press record. The slot is translated
    // to its item first: slot 2 toggles item 4, not item 3. Returning after the first hit limits a
    // frame to one toggle.
    for (int slot = 0; slot < ID_BOOST_COUNT; ++slot) {
        const layout::XRect area = layout::BoostSlot(slot);
        if (device->IsTouched(XTouchControl::ID_TOUCH_ENDED, area.Pos(), area.Size(), nullptr) !=
            CXSystemDevice::ID_TOUCH_INSIDE)
            continue;
        OnSelectItem(kBoostSlotItem[slot]);
        return;
    }
}

// Switches a boost on or off and moves its price out of or back into the live gold in the same
// call, so flag and gold stay in step. Nothing is sent to the server here; that waits for
// OnSendData or RefundBoostItems. An item outside 1 to 6 is ignored.
void CXRenderShopUI::OnSelectItem(int item) {
    CXGameServer* server = doors::GameServer();
    if (!server || item < 1 || item > ID_BOOST_COUNT) return;
    // Set before the gold is checked, so the description box shows an item even when the player
    // cannot afford it.
    m_iSelectItem = item - 1;
    int& active = server->m_bBoostItem[item - 1];
    std::int32_t& gold = server->m_XUserInfo.m_iGold;
    const int price = kBoostPrice[item - 1];
    if (active) {
        // Tested by subtraction because gold + price itself could overflow. On refusal the boost
        // stays on, so its price is not lost.
        if (gold > INT_MAX - price) {
            pf::log("Error CXRenderShopUI::OnSelectItem: giving back %d gold to %d would overflow", price, gold);
            return;
        }
        active = 0;
        gold += price;
        PlayWave(CXMusic::ID_WAVE_BUY);
    } else if (gold < price) {
        // Too little gold leaves flag and gold as they were and opens the popup instead.
        OpenPopUp(ID_SHOP_POPUP_BUY_GOLD);
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    } else {
        active = 1;
        gold -= price;
        PlayWave(CXMusic::ID_WAVE_BUY);
    }
}

// Adds up the boosts now switched on, which is what OnSelectItem has taken from the gold. All six
// come to 8300.
int CXRenderShopUI::GetBoostPrice() const {
    const CXGameServer* server = doors::GameServer();
    if (!server) return 0;
    int sum = 0;  // at most the six prices: no overflow
    for (int i = 0; i < ID_BOOST_COUNT; ++i)
        if (server->m_bBoostItem[i]) sum += kBoostPrice[i];
    return sum;
}

// Gives back the gold of all active boosts and switches them off. Once OnSendData has set
// m_bBoostPaid the boosts belong to a run and nothing is returned.
void CXRenderShopUI::RefundBoostItems() {
    CXGameServer* server = doors::GameServer();
    if (!server || m_bBoostPaid) return;
    const int price = GetBoostPrice();
    if (price == 0) return;
    std::int32_t& gold = server->m_XUserInfo.m_iGold;
    // Stops at INT_MAX instead of refusing as OnSelectItem does, since the player is leaving and
    // the boosts are cleared either way.
    gold = gold > INT_MAX - price ? INT_MAX : gold + price;
    // The price was summed before the flags are cleared; a second call then finds a price of 0 and
    // cannot pay twice.
    std::fill(std::begin(server->m_bBoostItem), std::end(server->m_bBoostItem), 0);
    // Another page may have saved the gold with the boosts taken off it.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_GOLD, gold);
}

// The result lies between 0 and ID_STAGE_LAST. Without the last zone boost it is the chosen zone
// times the stages per zone.
int CXRenderShopUI::GetStartStage() const {
    const CXGameServer* server = doors::GameServer();
    if (!server) return 0;
    const int highest = server->m_XUserInfo.m_iHistage;
    // Integer division drops the stages inside the zone, leaving the multiple at which the zone
    // begins.
    const int zoneStart = highest / ID_STAGES_PER_ZONE * ID_STAGES_PER_ZONE;
    int stage = m_iMissionZone * ID_STAGES_PER_ZONE;
    // The boost overrides the chosen zone and continues at the highest stage, or one past the zone
    // start when the highest stage lies exactly on it. If a zone had 10 stages, a highest stage of
    // 23 would give 23, and 20 would give 21.
    if (server->m_bBoostItem[kBoostLastZone - 1]) stage = zoneStart < highest ? highest : zoneStart + 1;
    if (stage > ID_STAGE_LAST) {
        pf::log("CXRenderShopUI: start stage %d is past the last one; %d is played", stage, ID_STAGE_LAST);
        stage = ID_STAGE_LAST;
    }
    return std::max(stage, 0);
}

// Starts the run: checks the hearts, sends the profile and names the battle as the next view.
// ButtonStart calls it for the last zone boost, MoveMission for a chosen card. Without a heart it
// returns before anything is sent or marked as paid.
void CXRenderShopUI::OnSendData() {
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    XUserInfo& info = server->m_XUserInfo;
    if (info.m_iHeart <= 0) {
        OpenPopUp(ID_SHOP_POPUP_NO_HEARTS);
        PlayWave(CXMusic::ID_WAVE_BACK);
        return;
    }
    // Read before the messages go out, so it tells whether the refill timer was off before this
    // run's heart was spent; only then is the time message below sent.
    const bool timerWasOff = info.m_iHeartTime == 0;
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_HEART, info.m_iHeart - 1);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_MYCHARACTER, info.m_iMyCharacter);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_MYPET, info.m_iMyPet);
    // The live gold carries the prices of the boosts switched on.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_GOLD, info.m_iGold);
    // From here on RefundBoostItems returns early, so the gold just sent cannot be handed back as
    // well.
    m_bBoostPaid = 1;
    if (timerWasOff) {
        server->OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
        pf::log("ID_SEND_UNIXTIME (Start Game) ");
    }
    const int highest = info.m_iHistage;
    pf::log("iHiStage: %d %d \n", highest, highest / ID_STAGES_PER_ZONE * ID_STAGES_PER_ZONE);
    // Uses m_iMissionZone, which ButtonStart or a card click must have set before.
    server->m_iStage = GetStartStage();
    m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
    PlayWave(CXMusic::ID_WAVE_START);
}

void CXRenderShopUI::DrawShopMain() {
    DrawFrame(ID_SLOT_BACK, 0, 0, kScreenW / 2.0f, kScreenH / 2.0f);
    // Drawn between the background and the rest, so that buttons and panels are not dimmed with
    // it.
    DrawShade(0.3f);
    const PVRTVec2 start = layout::kStart.Centre(), back = layout::kBack.Centre();
    const PVRTVec2 options = layout::kOptions.Centre();
    DrawFrame(ID_SLOT_MAIN01, kButtonAnim, kStartFrame, start.x, start.y, PressedScale(m_pButtons[ID_BUTTON_START]));
    DrawFrame(ID_SLOT_MAIN01, kButtonAnim, kBackFrame, back.x, back.y, PressedScale(m_pButtons[ID_BUTTON_BACK]));
    DrawFrame(ID_SLOT_MAIN01, kButtonAnim, kOptionsFrame, options.x, options.y,
              PressedScale(m_pButtons[ID_BUTTON_OPTIONS]));
    DrawShopItems();
    DrawShopHero();
    DrawShopPet();
    DrawSelectRanking();
}

void CXRenderShopUI::DrawShopItems() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    // Keeps the index usable for the price table even when m_iSelectItem is out of range.
    const int index = std::clamp(m_iSelectItem, 0, ID_BOOST_COUNT - 1);
    for (int slot = 0; slot < ID_BOOST_COUNT; ++slot) {
        const int item = kBoostSlotItem[slot];
        const PVRTVec2 at = layout::BoostSlot(slot).Centre();
        // The layers go from back to front: slot, icon, active frame, cursor. The active frame
        // follows the boost flag and the cursor the last touched item, so a slot can show both.
        DrawFrame(ID_SLOT_MAIN01, kSlotAnim, kSlotFrame, at.x, at.y);
        DrawFrame(ID_SLOT_MAIN01, kBoostIconAnim, item - 1, at.x, at.y);
        if (server->m_bBoostItem[item - 1]) DrawFrame(ID_SLOT_MAIN01, kSlotAnim, kSlotActiveFrame, at.x, at.y);
        if (item - 1 == index) DrawFrame(ID_SLOT_MAIN01, kSlotAnim, kSlotCursorFrame, at.x, at.y);
        DrawText(CXSystemInitial::ID_FONT_SYSTEM, CXSystemFiles::GetComma(kBoostPrice[item - 1]), at.x,
                 layout::kBoostPriceY, kSlotPriceSize, kGoldColour);
    }
    DrawFrame(ID_SLOT_MAIN01, kPanelAnim, kDescFrame, layout::kDescBoxX, layout::kDescBoxY);
    std::string text = GetBoostText(index, GetCurrentLanguage());
    // The last zone boost also names where the player stands, with both numbers counted from 1: a
    // highest stage of 0 reads "zone 1-1".
    if (index == kBoostLastZone - 1) {
        const int highest = server->m_XUserInfo.m_iHistage;
        text += "\nzone " + CXSystemFiles::ToString(highest / ID_STAGES_PER_ZONE + 1) + "-" +
                CXSystemFiles::ToString(highest % ID_STAGES_PER_ZONE + 1);
    }
    // Line by line: the font's own line gap lets Hangul lines touch at this size.
    std::vector<std::string> lines;
    // Puts at least one entry into lines, even for an empty text, so lines.size() - 1 below cannot
    // wrap around.
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    const float lineH = kDescSize * kDescLineGap;
    // Centres the block on kDescTextY. A line is 22 * 1.35 = 29.7 high, so of three lines the
    // first sits 29.7 above the centre, the second on it and the third 29.7 below.
    float y = layout::kDescTextY - lineH * static_cast<float>(lines.size() - 1) / 2.0f;
    for (const std::string& line : lines) {
        DrawText(CXSystemInitial::ID_FONT_SYSTEM, line, layout::kDescLeft, y, kDescSize, kBrown, TextHAlignment::LEFT,
                 TextVAlignment::CENTER);
        y += lineH;
    }
    // The price line: a coin, then the price with thousands separators.
    DrawFrame(ID_SLOT_MAIN01, kSmallIconAnim, kGoldIcon, layout::kDescPriceX, layout::kDescPriceY, 0.8f);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, CXSystemFiles::GetComma(kBoostPrice[index]), layout::kDescPriceX + 22.0f,
             layout::kDescPriceY, kPriceSize, kBrown, TextHAlignment::LEFT, TextVAlignment::CENTER);
}

void CXRenderShopUI::DrawShopHero() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const PVRTVec2 panel = layout::kHeroPanel.Centre();
    DrawFrame(ID_SLOT_MAIN01, kPanelAnim, kHeroPanelFrame, panel.x, panel.y);
    const int hero = info.m_iMyCharacter;
    // The id is used below as an index and a slot offset, so an unknown hero leaves just the empty
    // panel.
    if (hero < 0 || hero >= kHeroShown) return;
    // The hero stands in its first motion, animated.
    const int slot = ID_SLOT_HERO01 + hero;
    if (const int frames = GetFrameCount(slot, 0); frames > 0) {
        const _tVXSPRITE* sheet = GetSheet(slot);
        // Turns the frame counter into an animation step. A delay of 3 holds each picture for 4
        // frames, so m_nFrame 10 is step 2, which wraps to picture 0 in a loop of two. The lower
        // bound of 1 prevents a division by zero.
        const int delay = std::max(sheet->m_pAni[0].m_iFrameDelay + 1, 1);
        DrawFrame(slot, 0, static_cast<int>(m_nFrame / static_cast<unsigned>(delay)) % frames, panel.x,
                  layout::kHeroFeetY, layout::kHeroScale);
    }
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, GetHeroText(hero, GetCurrentLanguage()).strName, panel.x,
             layout::kHeroNameY, kNameSize, kBrown);
    // Base power of the first weapon and base energy, each bar 10 levels above them.
    const CXStateLoader* states = doors::States();
    // The player states are numbered from 1, the heroes from 0. If the state or its weapon is
    // missing, the base value becomes 0 and the bar still works.
    const XStatePlayer* state = states ? states->GetXState(CXStateLoader::ID_STATE_PLAYER, hero + 1) : nullptr;
    const XStateAttack* weapon = state ? state->GetAttack(0) : nullptr;
    const int power = weapon ? static_cast<int>(weapon->fAP) : 0;
    const int energy = state ? static_cast<int>(state->fHP) : 0;
    const XFileLevel& level = info.m_XCharactorLevel[hero];
    // Each row holds the base value, the levels added to it, the fill frame and the icon. An
    // active boost counts as one more level.
    const int bars[2][4] = {
        {power, level.iAPLV + server->m_bBoostItem[kBoostPower - 1], kBarPowerFrame, kPowerIcon},
        {energy, level.iHPLV + server->m_bBoostItem[kBoostEnergy - 1], kBarEnergyFrame, kEnergyIcon},
    };
    for (int i = 0; i < 2; ++i) {
        // The base counts as already filled. A base of 5 with two levels and the boost shows 8 of
        // 15, a little over half the bar.
        const int base = bars[i][0], full = base + kBarSteps;
        const float y = layout::kHeroBarY[i];
        DrawFrame(ID_SLOT_MAIN01, kSmallIconAnim, bars[i][3], layout::kHeroIconX, y, 0.8f);
        DrawFrame(ID_SLOT_MAIN03, kBarAnim, kBarFrameFrame, layout::kHeroBarLeft, y);
        // Avoids dividing by zero or a negative length; icon and frame are already drawn by then.
        if (full <= 0) continue;
        const int shown = std::clamp(base + bars[i][1], 0, full);
        DrawFrameScaled(ID_SLOT_MAIN03, kBarAnim, bars[i][2], layout::kHeroBarLeft, y,
                        static_cast<float>(shown) / static_cast<float>(full), 1.0f);
    }
}

void CXRenderShopUI::DrawShopPet() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const PVRTVec2 panel = layout::kPetPanel.Centre();
    DrawFrame(ID_SLOT_MAIN01, kPanelAnim, kPetPanelFrame, panel.x, panel.y);
    const int pet = info.m_iMyPet;
    // Guards the level entry and the animation number below, as the check in DrawShopHero does for
    // heroes.
    if (pet < 0 || pet >= kPetShown) return;
    // The pet in its idle loop.
    if (const int frames = GetFrameCount(ID_SLOT_PET, pet + 1); frames > 0) {
        const _tVXSPRITE* sheet = GetSheet(ID_SLOT_PET);
        // All pets share one sheet in which pet n uses animation n + 1, unlike the heroes with a
        // sheet each. The timing works as for the hero.
        const int delay = std::max(sheet->m_pAni[pet + 1].m_iFrameDelay + 1, 1);
        DrawFrame(ID_SLOT_PET, pet + 1, static_cast<int>(m_nFrame / static_cast<unsigned>(delay)) % frames, panel.x,
                  layout::kPetFeetY, layout::kPetScale);
    }
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, GetPetText(pet, GetCurrentLanguage()).strName, panel.x,
             layout::kPetNameY, kNameSize, kBrown);
    // Unlike the hero bars, this one has no base value: level 4 fills four tenths, and level 10 or
    // more fills it and reads "LV MAX".
    const int level = std::clamp(info.m_XPetLevel[pet].iAPLV, 0, kBarSteps);
    // The bar is placed by its left end, so half its scaled length is taken off the panel's
    // centre.
    const float length = kBarLength * layout::kPetBarScale, left = panel.x - length / 2.0f;
    DrawFrameScaled(ID_SLOT_MAIN03, kBarAnim, kBarFrameFrame, left, layout::kPetBarY, layout::kPetBarScale, 1.0f);
    DrawFrameScaled(ID_SLOT_MAIN03, kBarAnim, kBarPetFrame, left, layout::kPetBarY,
                    layout::kPetBarScale * static_cast<float>(level) / static_cast<float>(kBarSteps), 1.0f);
    const std::string label = level >= kBarSteps ? std::string("LV MAX") : "LV " + CXSystemFiles::ToString(level);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, label, panel.x, layout::kPetLevelY, kLevelSize, kBrown);
}
