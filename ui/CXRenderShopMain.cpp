#include <algorithm>
#include <climits>
#include <cmath>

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
#include "ui/CXRenderShopUI.h"

namespace {

using UI = CXRenderShopUI;
using Key = XServerInfoString;

// The boost items 1 to 6: gold price; entry item - 1 of the run's boost flags.
constexpr int kBoostPrice[UI::ID_BOOST_COUNT] = {800, 500, 3000, 1500, 2000, 500};
constexpr int kBoostPower = 4;      // hero power +1: counted on the power bar
constexpr int kBoostEnergy = 1;     // hero energy +1: counted on the energy bar
constexpr int kBoostLastZone = 6;   // start in the last zone
// Slots 0 to 5 of the row, left to right, hold these items.
constexpr int kBoostSlotItem[UI::ID_BOOST_COUNT] = {6, 1, 4, 2, 5, 3};
constexpr float kBoostSlotX = 661.0f, kBoostSlotY = 475.0f, kBoostSlotStep = 99.0f, kBoostSlotSize = 90.0f;
constexpr float kMissionCardWidth = 420.0f;  // the mission list scrolls by whole cards

// Design-pixel rectangles of the main page (x, y, width, height).
const PVRTVec2 kStartPos(900.0f, 590.0f), kStartSize(340.0f, 110.0f);
const PVRTVec2 kBackPos(762.0f, 597.0f), kBackSize(108.0f, 103.0f);
const PVRTVec2 kOptionsPos(650.0f, 597.0f), kOptionsSize(100.0f, 103.0f);
const PVRTVec2 kMoneySize(230.0f, 70.0f);
const PVRTVec2 kMoneyPos[] = {{300.0f, 8.0f}, {550.0f, 8.0f}, {800.0f, 8.0f}};  // gems, gold, hearts
constexpr int kMoneyPage[] = {UI::ID_SHOP_GEMS, UI::ID_SHOP_GOLD, UI::ID_SHOP_HEARTS};
constexpr int kMoneyButton[] = {UI::ID_BUTTON_GEMS, UI::ID_BUTTON_GOLD, UI::ID_BUTTON_HEARTS};
// The hero panel: the picture and, below it, the name and stat bars.
const PVRTVec2 kHeroPicturePos(660.0f, 90.0f), kHeroPictureSize(290.0f, 190.0f);
const PVRTVec2 kHeroStatsPos(660.0f, 280.0f), kHeroStatsSize(290.0f, 90.0f);
const PVRTVec2 kPetPos(960.0f, 90.0f), kPetSize(290.0f, 280.0f);
constexpr float kListStartScroll = -100.0f;  // the hero and pet lists open scrolled by this

// Pictures of the main page: slot 1 animation 0 the buttons, animation 1
// the boost icons (frame item - 1) and the highlight of an active one.
constexpr int kButtonAnim = 0, kStartFrame = 0, kBackFrame = 1, kOptionsFrame = 2;
constexpr int kBoostAnim = 1, kBoostActiveFrame = 6;
constexpr int kPanelAnim = 2, kHeroPanelFrame = 0, kPetPanelFrame = 1;
// The stat bars of slot 2, animation 1: frame, then the power and energy fills.
constexpr int kBarAnim = 1, kBarFrameFrame = 0, kBarPowerFrame = 1, kBarEnergyFrame = 2;
constexpr float kBarLength = 240.0f;  // pixels of a full bar
constexpr int kBarSteps = 10;         // levels a bar shows above the base value
constexpr int kHeroShown = 3;         // heroes with a picture in the shop
constexpr int kPetShown = 14;

const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
const PVRTVec3 kGoldColour(255.0f, 210.0f, 80.0f);
constexpr float kLabelSize = 34.0f, kNameSize = 26.0f, kDescSize = 20.0f, kPriceSize = 26.0f;

PVRTVec2 Centre(PVRTVec2 pos, PVRTVec2 size) {
    return PVRTVec2(pos.x + size.x / 2.0f, pos.y + size.y / 2.0f);
}

PVRTVec2 BoostSlotPos(int slot) {
    return PVRTVec2(kBoostSlotX + kBoostSlotStep * static_cast<float>(slot), kBoostSlotY);
}

CXMusic* Music() {
    return doors::Music();
}

void PlayWave(int id) {
    if (CXMusic* music = Music()) music->PlayWave(id);
}

bool Korean() {
    return GetCurrentLanguage() == ID_LANGUAGE_KR;
}

}  // namespace

void CXRenderShopUI::MoveShopMain() {
    ButtonStart();          // start, or the mission page; the back button
    ButtonGameMoney();      // the three currency pages
    ButtonOptions();        // the options page
    MoveSelectRanking();    // the ranking list scrolls
    MoveRectSelectItems();  // hero and pet panels, the boosts
}

void CXRenderShopUI::ButtonStart() {
    CXSystemDevice* device = doors::SystemDevice();
    CXGameServer* server = doors::GameServer();
    if (!device || !server || m_pView->IsNextView()) return;
    const int highest = server->m_XUserInfo.m_iHistage;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_START], kStartPos, kStartSize)) {
        m_iMissionZone = highest / ID_STAGES_PER_ZONE;
        if (server->m_bBoostItem[kBoostLastZone - 1]) {
            OnSendData();
        } else {
            m_iShopState = ID_SHOP_MISSION;
            m_pScroll[6] = static_cast<float>(1 - highest / ID_STAGES_PER_ZONE) * kMissionCardWidth;
            PlayWave(CXMusic::ID_WAVE_START);
        }
        return;
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_BACK], kBackPos, kBackSize)) {
        RefundBoostItems();
        m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_TITLE;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    }
}

void CXRenderShopUI::ButtonGameMoney() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    for (int i = 0; i < 3; ++i) {
        if (!device->IsButtonA(&m_pButtons[kMoneyButton[i]], kMoneyPos[i], kMoneySize)) continue;
        m_iShopState = kMoneyPage[i];
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
}

void CXRenderShopUI::ButtonOptions() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device || !device->IsButtonA(&m_pButtons[ID_BUTTON_OPTIONS], kOptionsPos, kOptionsSize)) return;
    m_iShopState = ID_SHOP_OPTIONS;
    PlayWave(CXMusic::ID_WAVE_BUTTON);
    const CXGameServer* server = doors::GameServer();
    if (server && !server->IsMode(CXGameServer::ID_MODE_SINGLE)) OnChangeNickName();
}

void CXRenderShopUI::MoveRectSelectItems() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    CXButton* hero = &m_pButtons[ID_BUTTON_HERO];
    if (device->IsButtonA(hero, kHeroPicturePos, kHeroPictureSize) ||
        device->IsButtonA(hero, kHeroStatsPos, kHeroStatsSize)) {
        m_iShopState = ID_SHOP_SELECT_HERO;
        m_pScroll[0] = kListStartScroll;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_PET], kPetPos, kPetSize)) {
        m_iShopState = ID_SHOP_SELECT_PET;
        m_pScroll[1] = kListStartScroll;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
    const PVRTVec2 size(kBoostSlotSize, kBoostSlotSize);
    for (int slot = 0; slot < ID_BOOST_COUNT; ++slot) {
        if (device->IsTouched(XTouchControl::ID_TOUCH_ENDED, BoostSlotPos(slot), size, nullptr) !=
            CXSystemDevice::ID_TOUCH_INSIDE)
            continue;
        OnSelectItem(kBoostSlotItem[slot]);
        return;
    }
}

void CXRenderShopUI::OnSelectItem(int item) {
    CXGameServer* server = doors::GameServer();
    if (!server || item < 1 || item > ID_BOOST_COUNT) return;
    m_iSelectItem = item - 1;
    int& active = server->m_bBoostItem[item - 1];
    std::int32_t& gold = server->m_XUserInfo.m_iGold;
    const int price = kBoostPrice[item - 1];
    if (active) {
        if (gold > INT_MAX - price) {
            pf::log("Error CXRenderShopUI::OnSelectItem: giving back %d gold to %d would overflow", price, gold);
            return;
        }
        active = 0;
        gold += price;
        PlayWave(CXMusic::ID_WAVE_BUY);
    } else if (gold < price) {
        OpenPopUp(ID_SHOP_POPUP_BUY_GOLD);
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    } else {
        active = 1;
        gold -= price;
        PlayWave(CXMusic::ID_WAVE_BUY);
    }
}

int CXRenderShopUI::GetBoostPrice() const {
    const CXGameServer* server = doors::GameServer();
    if (!server) return 0;
    int sum = 0;  // at most the six prices: no overflow
    for (int i = 0; i < ID_BOOST_COUNT; ++i)
        if (server->m_bBoostItem[i]) sum += kBoostPrice[i];
    return sum;
}

void CXRenderShopUI::RefundBoostItems() {
    CXGameServer* server = doors::GameServer();
    if (!server || m_bBoostPaid) return;
    const int price = GetBoostPrice();
    if (price == 0) return;
    std::int32_t& gold = server->m_XUserInfo.m_iGold;
    gold = gold > INT_MAX - price ? INT_MAX : gold + price;
    std::fill(std::begin(server->m_bBoostItem), std::end(server->m_bBoostItem), 0);
    // Another page may have saved the gold with the boosts taken off it.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_GOLD, gold);
}

int CXRenderShopUI::GetStartStage() const {
    const CXGameServer* server = doors::GameServer();
    if (!server) return 0;
    const int highest = server->m_XUserInfo.m_iHistage;
    const int zoneStart = highest / ID_STAGES_PER_ZONE * ID_STAGES_PER_ZONE;
    int stage = m_iMissionZone * ID_STAGES_PER_ZONE;
    if (server->m_bBoostItem[kBoostLastZone - 1]) stage = zoneStart < highest ? highest : zoneStart + 1;
    if (stage > ID_STAGE_LAST) {
        pf::log("CXRenderShopUI: start stage %d is past the last one; %d is played", stage, ID_STAGE_LAST);
        stage = ID_STAGE_LAST;
    }
    return std::max(stage, 0);
}

void CXRenderShopUI::OnSendData() {
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    XUserInfo& info = server->m_XUserInfo;
    if (info.m_iHeart <= 0) {
        OpenPopUp(ID_SHOP_POPUP_NO_HEARTS);
        PlayWave(CXMusic::ID_WAVE_BACK);
        return;
    }
    const bool timerWasOff = info.m_iHeartTime == 0;
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_HEART, info.m_iHeart - 1);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_MYCHARACTER, info.m_iMyCharacter);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_MYPET, info.m_iMyPet);
    // The live gold carries the prices of the boosts switched on.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, Key::ID_GOLD, info.m_iGold);
    m_bBoostPaid = 1;
    if (timerWasOff) {
        server->OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
        pf::log("ID_SEND_UNIXTIME (Start Game) ");
    }
    const int highest = info.m_iHistage;
    pf::log("iHiStage: %d %d \n", highest, highest / ID_STAGES_PER_ZONE * ID_STAGES_PER_ZONE);
    server->m_iStage = GetStartStage();
    m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
    PlayWave(CXMusic::ID_WAVE_START);
}

void CXRenderShopUI::DrawShopMain() {
    DrawFrame(ID_SLOT_BACK, 0, 0, kScreenW / 2.0f, kScreenH / 2.0f);
    CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kScreenH, PVRTVec4(0.0f, 0.0f, 0.0f, 0.3f), nullptr);
    const PVRTVec2 start = Centre(kStartPos, kStartSize), back = Centre(kBackPos, kBackSize);
    const PVRTVec2 options = Centre(kOptionsPos, kOptionsSize);
    DrawFrame(ID_SLOT_MAIN02, kButtonAnim, kStartFrame, start.x, start.y, PressedScale(m_pButtons[ID_BUTTON_START]));
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, Korean() ? "시작" : "START", start.x, start.y, kLabelSize, kWhite);
    DrawFrame(ID_SLOT_MAIN02, kButtonAnim, kBackFrame, back.x, back.y, PressedScale(m_pButtons[ID_BUTTON_BACK]));
    DrawFrame(ID_SLOT_MAIN02, kButtonAnim, kOptionsFrame, options.x, options.y,
              PressedScale(m_pButtons[ID_BUTTON_OPTIONS]));
    DrawShopItems();
    DrawShopHero();
    DrawShopPet();
    DrawSelectRanking();
}

void CXRenderShopUI::DrawShopItems() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    for (int slot = 0; slot < ID_BOOST_COUNT; ++slot) {
        const int item = kBoostSlotItem[slot];
        const PVRTVec2 at = BoostSlotPos(slot);
        const float x = at.x + kBoostSlotSize / 2.0f, y = at.y + kBoostSlotSize / 2.0f;
        DrawFrame(ID_SLOT_MAIN02, kBoostAnim, item - 1, x, y);
        if (server->m_bBoostItem[item - 1]) DrawFrame(ID_SLOT_MAIN02, kBoostAnim, kBoostActiveFrame, x, y);
    }
    const int index = std::clamp(m_iSelectItem, 0, ID_BOOST_COUNT - 1);
    std::string text = GetBoostText(index, GetCurrentLanguage());
    if (index == kBoostLastZone - 1) {
        const int highest = server->m_XUserInfo.m_iHistage;
        text += "\nzone " + CXSystemFiles::ToString(highest / ID_STAGES_PER_ZONE + 1) + "-" +
                CXSystemFiles::ToString(highest % ID_STAGES_PER_ZONE + 1);
    }
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, text, kHeroPicturePos.x + 10.0f, 420.0f, kDescSize, kWhite,
             TextHAlignment::LEFT, TextVAlignment::CENTER);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, CXSystemFiles::GetComma(kBoostPrice[index]), 1240.0f, 420.0f, kPriceSize,
             kGoldColour, TextHAlignment::RIGHT, TextVAlignment::CENTER);
}

void CXRenderShopUI::DrawShopHero() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const PVRTVec2 panel = Centre(kHeroPicturePos, PVRTVec2(kHeroPictureSize.x, kHeroPictureSize.y + kHeroStatsSize.y));
    DrawFrame(ID_SLOT_MAIN02, kPanelAnim, kHeroPanelFrame, panel.x, panel.y);
    const int hero = info.m_iMyCharacter;
    if (hero < 0 || hero >= kHeroShown) return;
    // The hero stands in its first motion, animated.
    const int slot = ID_SLOT_HERO01 + hero;
    if (const int frames = GetFrameCount(slot, 0); frames > 0) {
        const _tVXSPRITE* sheet = GetSheet(slot);
        const int delay = std::max(sheet->m_pAni[0].m_iFrameDelay + 1, 1);
        DrawFrame(slot, 0, static_cast<int>(m_nFrame / static_cast<unsigned>(delay)) % frames, panel.x,
                  kHeroPicturePos.y + kHeroPictureSize.y - 10.0f);
    }
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, GetHeroText(hero, GetCurrentLanguage()).strName, panel.x,
             kHeroStatsPos.y + 14.0f, kNameSize, kWhite);
    // Base power of the first weapon and base energy, each bar 10 levels above them.
    const CXStateLoader* states = doors::States();
    const XStatePlayer* state = states ? states->GetXState(CXStateLoader::ID_STATE_PLAYER, hero + 1) : nullptr;
    const XStateAttack* weapon = state ? state->GetAttack(0) : nullptr;
    const int power = weapon ? static_cast<int>(weapon->fAP) : 0;
    const int energy = state ? static_cast<int>(state->fHP) : 0;
    const XFileLevel& level = info.m_XCharactorLevel[hero];
    const int bars[2][3] = {
        {power, level.iAPLV + server->m_bBoostItem[kBoostPower - 1], kBarPowerFrame},
        {energy, level.iHPLV + server->m_bBoostItem[kBoostEnergy - 1], kBarEnergyFrame},
    };
    const float left = kHeroStatsPos.x + (kHeroStatsSize.x - kBarLength) / 2.0f;
    for (int i = 0; i < 2; ++i) {
        const int base = bars[i][0], full = base + kBarSteps;
        const float y = kHeroStatsPos.y + 44.0f + 28.0f * static_cast<float>(i);
        DrawFrame(ID_SLOT_MAIN03, kBarAnim, kBarFrameFrame, left, y);
        if (full <= 0) continue;
        const int shown = std::clamp(base + bars[i][1], 0, full);
        DrawFrameScaled(ID_SLOT_MAIN03, kBarAnim, bars[i][2], left, y,
                        static_cast<float>(shown) / static_cast<float>(full), 1.0f);
    }
}

void CXRenderShopUI::DrawShopPet() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const PVRTVec2 panel = Centre(kPetPos, kPetSize);
    DrawFrame(ID_SLOT_MAIN02, kPanelAnim, kPetPanelFrame, panel.x, panel.y);
    const int pet = info.m_iMyPet;
    if (pet < 0 || pet >= kPetShown) return;
    DrawFrame(ID_SLOT_PET, pet + 1, 0, panel.x, panel.y - 20.0f);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, GetPetText(pet, GetCurrentLanguage()).strName, panel.x,
             kPetPos.y + kPetSize.y - 60.0f, kNameSize, kWhite);
    const int shown = std::clamp(info.m_XPetLevel[pet].iAPLV, 0, kBarSteps);
    const float left = panel.x - kBarLength / 2.0f, y = kPetPos.y + kPetSize.y - 25.0f;
    DrawFrame(ID_SLOT_MAIN03, kBarAnim, kBarFrameFrame, left, y);
    DrawFrameScaled(ID_SLOT_MAIN03, kBarAnim, kBarPowerFrame, left, y,
                    static_cast<float>(shown) / static_cast<float>(kBarSteps), 1.0f);
}
