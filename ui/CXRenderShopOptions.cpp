/*
 * Steps and draws the options page, the credits page and the review question. The Move methods
 * read touches and change m_iShopState, the sound switches or the review count, and the Draw
 * methods show the resulting state. The nickname editor is a separate child layer of the main
 * layer, so the page steps must remove, hide or show it themselves when the page changes. The
 * review question borrows MovePopUp and DrawPopUp and takes its answer from m_iPopUpResult.
 */
#include "app/CXMusic.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "net/CXLayerEditBox.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"
#include "save/CXGameReward.h"
#include "ui/CXRenderShopUI.h"

namespace {

using UI = CXRenderShopUI;

constexpr const char* kMakerPage = "https://www.torvelsoft.com/";
constexpr const char* kCreditsText =
    "RUMBOLAX\n\nGame design and programming\nthe Rumbolax team\n\nArt, music and sound\nthe Rumbolax team\n\n"
    "Thank you for playing!";
// Lies far below kReviewAfterVisits, so the count test in MovePopUpReview returns early: counting
// up by one from here takes 1003 steps to reach 3.
constexpr int kReviewAccepted = -1000;  // never asked again
constexpr int kReviewAfterVisits = 2;   // asked on every visit past this count
constexpr int kReviewReward = 0;        // the review's one-time reward

const PVRTVec2 kOptionsClose(934.0f, 135.0f);
constexpr float kCloseRadius = 50.0f;
const PVRTVec2 kWebPos(364.0f, 349.0f), kWebSize(476.0f, 31.0f);
const PVRTVec2 kMusicPos(690.0f, 202.5f), kSoundPos(690.0f, 279.5f), kSwitchSize(220.0f, 55.0f);
const PVRTVec2 kCreditsPos(750.0f, 425.0f), kCreditsSize(120.0f, 55.0f);
constexpr float kMusicRowY = 230.0f, kSoundRowY = 307.0f;
// The knob sits left for on and right for off. Both places lie inside the touch area, 690 to 910,
// so a tap on either side flips the switch.
constexpr float kSwitchLeftX = 749.0f, kSwitchRightX = 872.0f, kKnobOnX = 745.0f, kKnobOffX = 875.0f;
constexpr int kCloseAnim = 4;  // of slot 2

const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);

void PlayWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// Also false when there is no game server, so callers then take the multiplayer path and must test
// the server again before reading it.
bool SinglePlayer() {
    const CXGameServer* server = doors::GameServer();
    return server && server->IsMode(CXGameServer::ID_MODE_SINGLE);
}

CXGameReward* Reward() {
    CXSystemInitial* shared = doors::SystemInitial();
    return shared ? shared->m_pGameReward : nullptr;
}

// Flips one sound switch of the options file and saves it at once.
void ToggleOption(int CXFileOption::*field) {
    CXFileIO* files = doors::FileIO();
    if (!files) return;
    // Only the file object is tested for null; the option holder and its data must already be
    // loaded.
    CXFileOption& option = *files->m_pFileOption->m_pData;
    // Gives 1 to 0 and 0 to 1, and brings any other non-negative value back to 0 or 1.
    option.*field = (option.*field + 1) % 2;
    // Applied before the click is played, so the click comes after the new setting.
    option.SetVolume();
    files->m_pFileOption->OnSave();
    PlayWave(CXMusic::ID_WAVE_BUTTON);
}

}  // namespace

// Looks the editor up by tag on each call instead of keeping a pointer, so a removed editor cannot
// leave a stale one behind. Null means no main layer, no such child, or a child of another type.
CXLayerEditBox* CXRenderShopUI::GetNickNameLayer() {
    pf::Layer* layer = doors::MainLayer();
    return layer ? dynamic_cast<CXLayerEditBox*>(layer->getChildByTag(ID_TAG_NICKNAME)) : nullptr;
}

void CXRenderShopUI::OnChangeNickName() {
    pf::Layer* main = doors::MainLayer();
    // An editor that is already open, even a hidden one, blocks a second with the same tag.
    if (!main || GetNickNameLayer()) return;
    auto* editor = new CXLayerEditBox();
    if (editor->init()) {
        editor->Initialize();
        main->addChild(editor, 0, ID_TAG_NICKNAME);
    }
    // Drops the creator's own reference on both paths. After addChild the main layer keeps the
    // editor alive; after a failed init nothing else holds it.
    editor->release();
}

void CXRenderShopUI::MoveShopOptions() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    // Close is handled first and returns, so the same touch cannot also reach a switch, the link
    // or the credits on a page being left.
    if (device->IsButtonEx(&m_pButtons[ID_BUTTON_CLOSE], kOptionsClose, kCloseRadius)) {
        m_iShopState = ID_SHOP_MAIN;
        if (CXLayerEditBox* editor = GetNickNameLayer()) editor->removeFromParent();
        PlayWave(CXMusic::ID_WAVE_BACK);
        return;
    }
    // True in the step where a touch ends inside the rectangle. The areas tested with it do not
    // overlap, so one release triggers at most one of them.
    const auto released = [&](PVRTVec2 pos, PVRTVec2 size) {
        return device->IsTouched(XTouchControl::ID_TOUCH_ENDED, pos, size, nullptr) == CXSystemDevice::ID_TOUCH_INSIDE;
    };
    if (released(kWebPos, kWebSize)) {
        if (CXGameInBuy* buy = doors::HostBridge()) buy->OnMarket(kMakerPage);
        pf::log("MoveShopOptions: %s \n", kMakerPage);
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    }
    if (released(kMusicPos, kSwitchSize)) ToggleOption(&CXFileOption::m_iMusic);
    else if (released(kSoundPos, kSwitchSize)) ToggleOption(&CXFileOption::m_iSound);
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_CREDITS], kCreditsPos, kCreditsSize)) {
        m_iShopState = ID_SHOP_CREDITS;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
        // Hidden rather than removed, so the same editor comes back when MoveShopCredits returns
        // here. In single-player mode neither step touches it; keep the two conditions alike.
        if (CXLayerEditBox* editor = GetNickNameLayer(); editor && !SinglePlayer()) editor->SetShown(false);
    }
}

// A release anywhere on the screen leads back to the options, not to the main page.
void CXRenderShopUI::MoveShopCredits() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device || device->IsTouched(XTouchControl::ID_TOUCH_ENDED, PVRTVec2(0.0f, 0.0f), PVRTVec2(kScreenW, kScreenH),
                                     nullptr) != CXSystemDevice::ID_TOUCH_INSIDE)
        return;
    m_iShopState = ID_SHOP_OPTIONS;
    PlayWave(CXMusic::ID_WAVE_BACK);
    if (CXLayerEditBox* editor = GetNickNameLayer(); editor && !SinglePlayer()) editor->SetShown(true);
}

void CXRenderShopUI::DrawShopOptions() {
    DrawFrame(ID_SLOT_MAIN05, 0, 0, 640.0f, 360.0f);
    DrawFrame(ID_SLOT_MAIN05, 1, 1, 510.0f, 455.0f);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, "Press Blue Button", 535.0f, 409.0f, 15.0f, kBrown, TextHAlignment::LEFT,
             TextVAlignment::CENTER);
    DrawFrame(ID_SLOT_MAIN03, kCloseAnim, 0, kOptionsClose.x, kOptionsClose.y, PressedScale(m_pButtons[ID_BUTTON_CLOSE]));
    const CXFileIO* files = doors::FileIO();
    const CXFileOption* option = files ? files->m_pFileOption->m_pData : nullptr;
    // Without an options file both switches are drawn as on.
    const int flags[2] = {option ? option->m_iMusic : 1, option ? option->m_iSound : 1};
    const float rows[2] = {kMusicRowY, kSoundRowY};
    for (int i = 0; i < 2; ++i) {
        DrawFrame(ID_SLOT_MAIN05, 2, 2, kSwitchLeftX, rows[i]);
        DrawFrame(ID_SLOT_MAIN05, 2, 3, kSwitchRightX, rows[i]);
        // The knob is drawn after the two side labels, so it covers the one of the current setting
        // and carries that setting's own frame.
        const float knob = flags[i] ? kKnobOnX : kKnobOffX;
        DrawFrame(ID_SLOT_MAIN05, 1, 0, knob, rows[i]);
        DrawFrame(ID_SLOT_MAIN05, 2, flags[i] ? 0 : 1, knob, rows[i]);
    }
    DrawFrame(ID_SLOT_MAIN05, 1, 0, 810.0f, 451.0f, PressedScale(m_pButtons[ID_BUTTON_CREDITS]));
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, "CREDITS", 810.0f, 451.0f, 22.0f, kWhite);
    // In single-player mode the notice replaces the user ID and is also written over the nickname
    // button. With neither that mode nor a server, the name line stays empty.
    if (SinglePlayer()) {
        DrawText(CXSystemInitial::ID_FONT_SYSTEM, "Play-Multi mode only", 640.0f, 558.0f, 22.0f, kBrown);
        DrawText(CXSystemInitial::ID_FONT_SYSTEM, "Play-Multi mode only", 510.0f, 453.0f, 22.0f, kBrown);
    } else if (const CXGameServer* server = doors::GameServer()) {
        DrawText(CXSystemInitial::ID_FONT_SYSTEM, server->m_XUserInfo.m_szUserID, 640.0f, 558.0f, 22.0f, kBrown);
    }
}

void CXRenderShopUI::DrawShopCredits() {
    DrawFrame(ID_SLOT_MAIN05, 3, 0, 640.0f, 360.0f);
    DrawFrame(ID_SLOT_MAIN05, 3, 1, 640.0f, 145.0f, 0.5f);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, kCreditsText, 640.0f, 435.0f, 22.0f, kBrown);
}

void CXRenderShopUI::MovePopUpReview() {
    CXGameReward* reward = Reward();
    // With the limit at 2, a count of 3 is the first to pass. This return leaves m_bShowReview as
    // it is, so the branches below that lower the count must clear the flag themselves.
    if (!reward || reward->m_iReviewCount <= kReviewAfterVisits) return;
    // A reward already taken settles the question for good without showing it.
    if (reward->GetReward(kReviewReward)) {
        reward->m_iReviewCount = kReviewAccepted;
        m_bShowReview = 0;
        return;
    }
    m_bShowReview = 1;
    MovePopUp(ID_POPUP_KIND_QUESTION);
    if (m_iPopUpResult == ID_POPUP_CANCEL) {
        // Declining starts the count again from 0, so the question waits until it has passed the
        // limit once more.
        reward->m_iReviewCount = 0;
        m_bShowReview = 0;
    } else if (m_iPopUpResult == ID_POPUP_OK) {
        if (CXGameInBuy* buy = doors::HostBridge()) buy->OnMarket(CXGameInBuy::kOwnStorePage);
        pf::log("%s \n", CXGameInBuy::kOwnStorePage);
        // Both the count and the reward record are set, so either one is enough to stop the
        // question later.
        reward->m_iReviewCount = kReviewAccepted;
        reward->SetReward(kReviewReward);
        m_bShowReview = 0;
    }
}

void CXRenderShopUI::DrawPopUpReview() {
    const CXGameReward* reward = Reward();
    // Draws only what MovePopUpReview has switched on; the amount shown is read from the reward
    // record, not fixed in the text.
    if (!m_bShowReview || !reward) return;
    DrawShade(0.5f);
    DrawPopUp(ID_POPUP_KIND_QUESTION, 0);
    const std::string amount = CXSystemFiles::GetComma(reward->m_iRewardValue[kReviewReward]);
    const std::string text = GetCurrentLanguage() == ID_LANGUAGE_KR
                                 ? "재미있게 게임을 즐기셨나요? \nOK를 눌러 좋은 리뷰를 달아주세요. \n" + amount +
                                       " 골드를 드립니다."
                                 : "Please to write a review, \nYou will get " + amount + " GOLD";
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, text, 640.0f, 310.0f, 30.0f, kBrown);
}
