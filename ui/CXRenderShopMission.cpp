/*
 * Moves and draws the mission page, a sideways list of six zone cards. MoveMission handles the
 * close button first, then the scrolling, and then lets a tap choose a card; tapping the card
 * already chosen starts the run through OnSendData. Both methods place the cards by the offsets
 * m_pScroll[6] and m_pScroll[7] and derive the unlocked zones from the highest stage. MoveMission
 * leaves the pressed card in m_iMissionTouch for DrawMission.
 */
#include <algorithm>

#include "app/CXMusic.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"
#include "ui/CXRenderShopScroll.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr int kCardCount = 6;
constexpr float kCardWidth = 420.0f, kCardHeight = 460.0f;
constexpr float kCardLeft = 100.0f, kCardTop = 130.0f;  // of card 0 at offset 0
// The middle of card 0, which must follow its corner and size: 100 + 420 / 2 = 310 and 130 + 460 /
// 2 = 360. Otherwise the pictures and the touch areas drift apart.
constexpr float kCardCentreX = 310.0f, kCardCentreY = 360.0f;
const PVRTVec4 kMissionArea(46.0f, 66.0f, 1191.0f, 591.0f);
// The list stays in [kScrollMin, kScrollMax] and springs back into
// [kSpringLow, kSpringHigh] when let go, kSpringStep pixels a frame.
constexpr float kScrollMin = -2100.0f, kScrollMax = 840.0f;
// At rest, the list ends with card 0 starting at x 35 or with card 5 ending at x 1242.
constexpr float kSpringLow = -1378.0f, kSpringHigh = -65.0f, kSpringStep = 210.0f;
const PVRTVec2 kCloseCentre(1240.0f, 60.0f);
constexpr float kCloseRadius = 50.0f;
// Slot 19: animation 0 the page, card frames, mark, lock and zone label; animation 1 the zone numbers.
constexpr int kPageFrame = 0, kChosenFrame = 1, kCardFrame = 2, kLockFrame = 3, kMarkFrame = 5, kZoneFrame = 6;
constexpr int kPictureCards = 3;  // cards from this one on share one picture
constexpr float kZoneLabelY = 280.0f, kMarkDrop = 30.0f;
constexpr int kCloseAnim = 4;  // of slot 2

// The top left corner for touches. With an offset of -420, card 2 starts at 840 + 100 - 420 = 520.
PVRTVec2 CardPos(int i, const float* scroll) {
    return PVRTVec2(kCardWidth * static_cast<float>(i) + kCardLeft + scroll[6], scroll[7] + kCardTop);
}

}  // namespace

void CXRenderShopUI::MoveMission() {
    CXSystemDevice* device = doors::SystemDevice();
    const CXGameServer* server = doors::GameServer();
    if (!device || !server) return;
    // Pressed card and scroll mark are worked out afresh each frame, so a finished touch leaves
    // nothing behind.
    m_iMissionTouch = -1;
    m_pSelect[3] = 0;
    const int reached = server->m_XUserInfo.m_iHistage / ID_STAGES_PER_ZONE;

    if (device->IsButtonEx(&m_pButtons[ID_BUTTON_CLOSE], kCloseCentre, kCloseRadius)) {
        m_iShopState = ID_SHOP_MAIN;
        if (CXMusic* music = doors::Music()) music->PlayWave(CXMusic::ID_WAVE_BACK);
        return;
    }

    const XDragScroll scroll{&m_pScroll[6], &m_pDrag[9], &m_pSelect[3], &m_bMissionTap, true, false, false,
                             PVRTVec2(kMissionArea.x, kMissionArea.y), PVRTVec2(kMissionArea.z, kMissionArea.w)};
    CXRenderShopScroll::Move(*device, scroll);
    m_pScroll[6] = std::clamp(m_pScroll[6], kScrollMin, kScrollMax);
    // Springs back only while the list is not held. Clearing the drag value outside the resting
    // range keeps leftover movement from working against the spring.
    if (!m_pSelect[3]) {
        if (m_pScroll[6] > kSpringHigh || m_pScroll[6] < kSpringLow) m_pDrag[9] = 0.0f;
        if (m_pScroll[6] > kSpringHigh) m_pScroll[6] = CXRenderShopScroll::Toward(m_pScroll[6], kSpringHigh, kSpringStep);
        else if (m_pScroll[6] < kSpringLow) m_pScroll[6] = CXRenderShopScroll::Toward(m_pScroll[6], kSpringLow, kSpringStep);
    }

    if (!m_bMissionTap) return;
    // One press record for every card: a click chooses the card the press began on.
    CXButton& press = m_pButtons[ID_BUTTON_MISSION_CARD];
    const PVRTVec2 size(kCardWidth, kCardHeight);
    // Locked cards take no part in the touch tests; this is the same limit DrawMission uses for
    // the lock.
    const int last = std::min(kCardCount - 1, reached);
    for (int i = 0; i <= last; ++i) {
        // Both values are saved before IsButtonA, which gets the record to work on and may change
        // it.
        const bool pending = press.m_bPress != 0;
        const PVRTVec2 pressedAt = press.m_vPress;
        if (!device->IsButtonA(&press, CardPos(i, m_pScroll), size)) continue;
        int chosen = i;
        if (pending) {
            // The card comes from where the press began, not from the one under the finger at
            // release. If that point is on no unlocked card, the click is dropped.
            chosen = -1;
            for (int c = 0; c <= last; ++c)
                if (CXSystemDevice::InRect(pressedAt, CardPos(c, m_pScroll), size)) chosen = c;
        }
        if (chosen < 0) break;
        // The first tap on another card only selects it and the second starts. As ButtonStart
        // preselects the highest zone, that card starts on the first tap.
        if (chosen == m_iMissionZone) {
            OnSendData();
        } else {
            if (CXMusic* music = doors::Music()) music->PlayWave(CXMusic::ID_WAVE_BUTTON);
            m_iMissionZone = chosen;
        }
        break;
    }
    if (press.m_bPress)
        for (int i = 0; i <= last; ++i)
            if (CXSystemDevice::InRect(press.m_vPress, CardPos(i, m_pScroll), size)) m_iMissionTouch = i;
}

void CXRenderShopUI::DrawMission() {
    const CXGameServer* server = doors::GameServer();
    // Without a server only card 0 is drawn unlocked.
    const int reached = server ? server->m_XUserInfo.m_iHistage / ID_STAGES_PER_ZONE : 0;
    DrawFrame(ID_SLOT_MISSION1, 0, kPageFrame, kScreenW / 2.0f, kScreenH / 2.0f);
    CXRenderDevice::OnBeginClip(kMissionArea);
    for (int i = 0; i < kCardCount; ++i) {
        const float x = kCardWidth * static_cast<float>(i) + kCardCentreX + m_pScroll[6];
        const float y = kCardCentreY + m_pScroll[7];
        if (i < kPictureCards) DrawFrame(ID_SLOT_MISSION2, 0, i, x, y);
        else DrawFrame(ID_SLOT_MISSION2, 1, 0, x, y);
        DrawFrame(ID_SLOT_MISSION1, 0, kZoneFrame, x - 50.0f, kZoneLabelY);
        DrawFrame(ID_SLOT_MISSION1, 1, i, x + 120.0f, kZoneLabelY);
        // The pressed card is drawn without its frame, which is its feedback to the touch.
        if (i != m_iMissionTouch) DrawFrame(ID_SLOT_MISSION1, 0, i == m_iMissionZone ? kChosenFrame : kCardFrame, x, y);
        if (i == m_iMissionZone) DrawFrame(ID_SLOT_MISSION1, 0, kMarkFrame, x, y + kMarkDrop);
        if (i > reached) DrawFrame(ID_SLOT_MISSION1, 0, kLockFrame, x, y);
    }
    CXRenderDevice::OnEndClip();
    // Drawn after the clip has ended because the button's centre lies outside kMissionArea.
    DrawFrame(ID_SLOT_MAIN03, kCloseAnim, 0, kCloseCentre.x, kCloseCentre.y, PressedScale(m_pButtons[ID_BUTTON_CLOSE]));
}
