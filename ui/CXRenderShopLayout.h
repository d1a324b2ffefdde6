#pragma once

// Where the main page's buttons, panels and texts lie, and the currency bar
// that every page shows. Design pixels (1280 x 720, y down). The main page's
// taps and its drawing both read these rects, so a button is hit where it is
// drawn; move a button here, never in the draw or the input code.

#include <iterator>

#include "platform/PVRTVec.h"
#include "ui/CXRenderShopUI.h"

namespace shoplayout {

// A touch area: top-left corner and size.
struct XRect {
    float x, y, w, h;
    PVRTVec2 Pos() const { return PVRTVec2(x, y); }
    PVRTVec2 Size() const { return PVRTVec2(w, h); }
    PVRTVec2 Centre() const { return PVRTVec2(x + w / 2.0f, y + h / 2.0f); }
};

inline constexpr XRect kStart{900.0f, 590.0f, 340.0f, 110.0f};
inline constexpr XRect kBack{762.0f, 597.0f, 108.0f, 103.0f};  // the title view's way back: fixed
inline constexpr XRect kOptions{30.0f, 6.0f, 200.0f, 80.0f};
// The currency bar's slots, gems, gold and hearts; on the main page each one
// opens its currency page. The plate right of the hearts shows the heart timer.
inline constexpr XRect kMoney[3] = {
    {260.0f, 8.0f, 280.0f, 64.0f}, {560.0f, 8.0f, 280.0f, 64.0f}, {860.0f, 8.0f, 280.0f, 64.0f}};
inline constexpr float kTimerX = 1205.0f, kTimerY = 40.0f;
// The currency pages show the bar under their window, moved by this.
inline constexpr float kBarOffsetOnWindowY = 632.0f;

// The chosen hero's panel: the picture above, name and stat bars below; a tap
// on either area opens the hero list.
inline constexpr XRect kHeroPanel{640.0f, 78.0f, 330.0f, 270.0f};  // the panel picture, title tab included
inline constexpr XRect kHeroPicture{646.0f, 100.0f, 318.0f, 140.0f};
inline constexpr XRect kHeroStats{646.0f, 240.0f, 318.0f, 104.0f};
inline constexpr float kHeroFeetY = 236.0f, kHeroScale = 1.2f, kHeroNameY = 256.0f;
inline constexpr float kHeroBarY[2] = {290.0f, 322.0f};  // power, energy
inline constexpr float kHeroIconX = 672.0f, kHeroBarLeft = 708.0f;
// The chosen pet's panel and its tap area.
inline constexpr XRect kPetPanel{980.0f, 78.0f, 280.0f, 270.0f};
inline constexpr XRect kPet{986.0f, 100.0f, 268.0f, 244.0f};
inline constexpr float kPetFeetY = 238.0f, kPetScale = 0.6f, kPetNameY = 262.0f, kPetBarY = 296.0f,
                       kPetLevelY = 326.0f;
inline constexpr float kPetBarScale = 0.85f;  // the level bar, shorter than the hero's to fit the panel

// The six boost slots: x = 661 + 99 i at y 475, 90 x 90 (the boosts' rules
// depend on these), the price under each slot.
inline constexpr float kBoostX = 661.0f, kBoostY = 475.0f, kBoostStep = 99.0f, kBoostSize = 90.0f;
inline constexpr float kBoostPriceY = 577.0f;
inline XRect BoostSlot(int slot) {
    return XRect{kBoostX + kBoostStep * static_cast<float>(slot), kBoostY, kBoostSize, kBoostSize};
}
// The description box over the boosts: the text from its left (up to three
// lines), the price at its right end.
inline constexpr float kDescBoxX = 953.0f, kDescBoxY = 412.0f;
inline constexpr float kDescLeft = 680.0f, kDescTextY = 412.0f;
inline constexpr float kDescPriceX = 1140.0f, kDescPriceY = 412.0f;  // the coin; the price right of it

// The ranking list's header above its area (30, 170, 585, 524).
inline constexpr float kRankingHeaderX = 322.5f, kRankingHeaderY = 134.0f;

// Every tap area of the main page, by the press record it uses: the buttons
// and panels, then the boost slots, which act on release without a record (-1).
struct XMainButton {
    int iButton;
    XRect rect;
};
inline constexpr XMainButton kMainButtons[] = {
    {CXRenderShopUI::ID_BUTTON_START, kStart},      {CXRenderShopUI::ID_BUTTON_BACK, kBack},
    {CXRenderShopUI::ID_BUTTON_OPTIONS, kOptions},  {CXRenderShopUI::ID_BUTTON_GEMS, kMoney[0]},
    {CXRenderShopUI::ID_BUTTON_GOLD, kMoney[1]},    {CXRenderShopUI::ID_BUTTON_HEARTS, kMoney[2]},
    {CXRenderShopUI::ID_BUTTON_HERO, kHeroPicture}, {CXRenderShopUI::ID_BUTTON_HERO, kHeroStats},
    {CXRenderShopUI::ID_BUTTON_PET, kPet},
};
inline constexpr int kMainButtonCount =
    static_cast<int>(std::size(kMainButtons)) + CXRenderShopUI::ID_BOOST_COUNT;
inline XMainButton MainButton(int i) {
    if (i < static_cast<int>(std::size(kMainButtons))) return kMainButtons[i];
    return XMainButton{-1, BoostSlot(i - static_cast<int>(std::size(kMainButtons)))};
}

}  // namespace shoplayout
