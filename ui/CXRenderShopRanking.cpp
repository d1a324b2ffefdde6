/*
 * Builds, scrolls and draws the shop's ranking list. Online the rows are copied from the network
 * layer's last download; in single mode the player's own row is made from the live user info.
 * m_listRanking owns the rows, and ReleaseRanking frees them. Rows have no place until SetRanking
 * runs, so it must follow any addition. MoveSelectRanking scrolls through one offset,
 * m_pScroll[5], which DrawSelectRanking adds to each row's fixed place.
 */
#include <algorithm>

#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderRanking.h"
#include "ui/CXRenderShopScroll.h"
#include "ui/CXRenderShopLayout.h"
#include "ui/CXRenderShopUI.h"

namespace {

using UI = CXRenderShopUI;

const PVRTVec4 kRankingArea(30.0f, 170.0f, 585.0f, 524.0f);
constexpr float kRowHeight = 103.0f;
constexpr float kRowX = 33.0f;
constexpr int kRowsAbovePlayer = 3;  // the self-scrolling keeps this many rows above the player's
constexpr float kFollowRate = 0.2f;
constexpr float kFollowFloorGap = 50.0f;
constexpr float kScrollTop = 373.0f, kScrollBottomGap = 50.0f;
// Resting ends, inside the hard limits above. With 20 rows the lower one is -19 * 103 + 423 =
// -1534, which puts the last row's top at 170 + 1957 - 1534 = 593, so the row ends about at the
// area's lower edge.
constexpr float kSpringTop = 5.0f, kSpringBottomGap = 423.0f, kSpringStep = 51.5f;
constexpr float kDrawTop = 70.0f, kDrawBottom = 694.0f;  // row tops drawn: the area less 100 above
// Slot 0: animation 2 the row backgrounds (0 own, 1 others), 7 the medals.
constexpr int kRowAnim = 2, kMedalAnim = 7, kMedals = 3;
constexpr int kHeaderAnim = 0, kHeaderFrame = 3, kBackdropAnim = 5;  // the RANKING header, the list's backdrop
constexpr int kRankShownMax = 9999;
constexpr int kNumberFont = 3;
constexpr int kFacesShown = 3, kPetsShown = 14;
const PVRTVec3 kZoneColour(74.0f, 36.0f, 0.0f);
const PVRTVec3 kNameColour(255.0f, 190.0f, 66.0f);
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);

// Bitmap font sizes are percent of the font's 32-pixel glyphs: the place fills the
// medal's room at one digit and shrinks as digits come; the score fills its plate.
float RankSize(int rank) {
    // Place 7 is drawn at 160, 42 at 120 and anything from 100 up at 80.
    return rank < 10 ? 160.0f : rank < 100 ? 120.0f : 80.0f;
}
constexpr float kScoreSize = 110.0f, kScoreW = 300.0f;  // the score plate

}  // namespace

// For the player's own row the hero, pet and name come from the live user info, so a change shows
// without rebuilding the list. Without a game server the row's own copies are used.
void CXRenderRanking::OnRender2D(CXRenderShopUI& shop, PVRTVec2 at) {
    const float x = at.x, y = at.y;
    shop.DrawFrame(UI::ID_SLOT_MAIN01, kRowAnim, m_bMe ? 0 : 1, x, y);
    const CXGameServer* server = doors::GameServer();
    int hero = m_iCharacter, pet = m_iPet;
    if (m_bMe && server) {
        hero = server->m_XUserInfo.m_iMyCharacter;
        pet = server->m_XUserInfo.m_iMyPet;
    }
    // Valid indexes are shifted by one and animation 0 stands in for the rest: hero 2 uses
    // animation 3, hero 3 falls back to 0. The pet below works the same way.
    shop.DrawFrame(UI::ID_SLOT_FACE, hero >= 0 && hero < kFacesShown ? hero + 1 : 0, 0, x + 120.0f, y + 50.0f, 0.6f);
    shop.DrawFrame(UI::ID_SLOT_PET, pet >= 0 && pet < kPetsShown ? pet + 1 : 0, 0, x + 200.0f, y + 75.0f, 0.3f);
    const int rank = std::min(m_iRank, kRankShownMax);
    // Places 1 to 3 use medal frames 0 to 2, later ones a number; place 0 draws neither.
    if (rank >= 1 && rank <= kMedals) {
        shop.DrawFrame(UI::ID_SLOT_MAIN01, kMedalAnim, rank - 1, x + 40.0f, y + 50.0f);
    } else if (rank != 0) {
        shop.DrawText(kNumberFont, CXSystemFiles::GetComma(rank), x + 40.0f, y + 50.0f, RankSize(rank), kWhite);
    }
    const std::string score = CXSystemFiles::GetComma(m_iScore);
    shop.DrawText(kNumberFont, score, x + 548.0f, y + 72.0f, UI::FitFigure(kNumberFont, score, kScoreSize, kScoreW), kWhite,
                  TextHAlignment::RIGHT, TextVAlignment::CENTER);
    if (m_bMe) {
        int stage = m_iStage;
        // In single mode the highest stage is also written back to the row, so the row's copy
        // keeps up with progress.
        if (server && server->IsMode(CXGameServer::ID_MODE_SINGLE)) stage = m_iStage = server->m_XUserInfo.m_iHistage;
        // Stages count from 0, both shown parts from 1: stage 25 reads "zone 3-6".
        const std::string zone = "zone " + CXSystemFiles::ToString(stage / UI::ID_STAGES_PER_ZONE + 1) + "-" +
                                 CXSystemFiles::ToString(stage % UI::ID_STAGES_PER_ZONE + 1);
        shop.DrawText(CXSystemInitial::ID_FONT_SYSTEM, zone, 588.0f, y + 30.0f, 25.0f, kZoneColour,
                      TextHAlignment::RIGHT, TextVAlignment::CENTER);
    }
    const std::string name = m_bMe && server ? std::string(server->m_XUserInfo.m_szMyNickName) : m_strNickName;
    shop.DrawText(CXSystemInitial::ID_FONT_SYSTEM, name, x + 240.0f, y + 30.0f, 30.0f, kNameColour,
                  TextHAlignment::LEFT, TextVAlignment::CENTER);
}

CXRenderRanking* CXRenderShopUI::CreateRanking() {
    auto* row = new CXRenderRanking();
    row->m_pSprite = GetSheet(ID_SLOT_MAIN01);
    row->m_XDesc.m_vColor.w = 255.0f;
    m_listRanking.push_back(row);
    return row;
}

// Places follow list order, not m_iRank: the third row gets 170 + 2 * 103 = 376.
void CXRenderShopUI::SetRanking() {
    float y = kRankingArea.y;
    for (CXRenderRanking* row : m_listRanking) {
        row->m_vPos = PVRTVec3(kRowX, y, 0.0f);
        y += kRowHeight;
    }
}

// Marks the player's row by user id, or appends one when the id is not listed. It has to run after
// the list is filled, because a rebuild deletes both the mark and the added row.
void CXRenderShopUI::SetMyRanking() {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    bool found = false;
    for (CXRenderRanking* row : m_listRanking) {
        if (row->m_strUserID != info.m_szUserID) continue;
        row->m_bMe = 1;
        // The place serves as the row number for the self-scrolling, which fits only while the
        // rows come in place order starting at 1.
        m_iMyRankRow = row->m_iRank;
        found = true;
    }
    if (found) return;
    CXRenderRanking* mine = CreateRanking();
    mine->m_iScore = info.m_iHiscore;
    mine->m_strUserID = info.m_szUserID;
    mine->m_strNickName = info.m_szMyNickName;
    mine->m_iCharacter = info.m_iMyCharacter;
    mine->m_bMe = 1;
    mine->m_iRank = server->IsMode(CXGameServer::ID_MODE_SINGLE) ? 1 : info.m_iMyRanking;
    // The added row goes to the end of the list whatever its m_iRank, and needs its place set
    // before it is drawn.
    SetRanking();
    m_iMyRankRow = static_cast<int>(m_listRanking.size()) + 1;
}

void CXRenderShopUI::TakeNetRanking() {
    const CXGameServer* server = doors::GameServer();
    const CXLayerNetWork* net = CXGameServer::GetNetWork();
    if (!server || !server->IsMode(CXGameServer::ID_MODE_ONLINE) || !net) return;
    // This runs every frame; without the version test the rows would be deleted and rebuilt each
    // time.
    if (net->m_iRankingVersion == m_iRankingSeen) return;
    m_iRankingSeen = net->m_iRankingVersion;
    ReleaseRanking();
    for (const XRankingRow& from : net->m_vecRanking) {
        CXRenderRanking* row = CreateRanking();
        row->m_iRank = from.m_iRank;
        row->m_strUserID = from.m_strUserID;
        row->m_iCharacter = from.m_iCharacter;
        row->m_iPet = from.m_iPet;
        row->m_strNickName = from.m_strNickName;
        row->m_iStage = from.m_iStage;
        row->m_iScore = from.m_iScore;
    }
    SetRanking();
    SetMyRanking();  // marks the player's row, or adds it at the player's downloaded place
}

// Clearing the list after the deletes lets Release and the destructor both call this without
// freeing a row twice.
void CXRenderShopUI::ReleaseRanking() {
    for (CXRenderRanking* row : m_listRanking) delete row;
    m_listRanking.clear();
}

void CXRenderShopUI::MoveSelectRanking() {
    CXSystemDevice* device = doors::SystemDevice();
    const CXGameServer* server = doors::GameServer();
    if (!device || !server) return;
    float& offset = m_pScroll[5];
    // Single mode pins the list at its top and takes no drag.
    if (server->IsMode(CXGameServer::ID_MODE_SINGLE)) {
        offset = kSpringTop;
        return;
    }
    const float rows = static_cast<float>(m_listRanking.size());
    const float follow = m_iMyRankRow > kRowsAbovePlayer
                             ? static_cast<float>(kRowsAbovePlayer - m_iMyRankRow) * kRowHeight
                             : 0.0f;
    // Move only ever sets this flag, so it is cleared first; it then tells whether the finger
    // moved in this frame.
    m_pSelect[2] = 0;
    // The self-scrolling flag is passed as `cancelled`: a drag past the slop ends the following,
    // and with beganArms false a new touch does not restart it.
    const XDragScroll scroll{&offset, &m_pDrag[6], &m_pSelect[2], &m_bRankingFollow, false, true, true,
                             PVRTVec2(kRankingArea.x, kRankingArea.y), PVRTVec2(kRankingArea.z, kRankingArea.w)};
    CXRenderShopScroll::Move(*device, scroll);
    // At place 10 follow is -721, so from offset 5 the first step reaches 5 - 726 * 0.2 = -140.2.
    // The steps shrink near the target, and the max stops the list at -671 rather than letting it
    // creep on.
    if (m_bRankingFollow) offset = std::max(offset + (follow - offset) * kFollowRate, follow + kFollowFloorGap);
    // The hard limits apply even during a drag; the spring below waits until the finger no longer
    // moves the list.
    offset = std::clamp(offset, (1.0f - rows) * kRowHeight + kScrollBottomGap, kScrollTop);
    if (!m_pSelect[2]) {
        // A list shorter than the area has its bottom end above its top end: it rests at the top.
        const float bottom = std::min((1.0f - rows) * kRowHeight + kSpringBottomGap, kSpringTop);
        // The coasting speed is dropped outside the resting ends, or it would keep pushing against
        // the spring.
        if (offset > kSpringTop || offset < bottom) m_pDrag[6] = 0.0f;
        if (offset > kSpringTop) offset = CXRenderShopScroll::Toward(offset, kSpringTop, kSpringStep);
        else if (offset < bottom) offset = CXRenderShopScroll::Toward(offset, bottom, kSpringStep);
    }
}

void CXRenderShopUI::DrawSelectRanking() {
    DrawFrame(ID_SLOT_MAIN01, kHeaderAnim, kHeaderFrame, shoplayout::kRankingHeaderX, shoplayout::kRankingHeaderY);
    DrawFrame(ID_SLOT_MAIN01, kBackdropAnim, 0, kRankingArea.x, kRankingArea.y);
    CXRenderDevice::OnBeginClip(kRankingArea);
    for (CXRenderRanking* row : m_listRanking) {
        const float y = row->m_vPos.y + m_pScroll[5];
        // Rows wholly or almost wholly outside the area are skipped; the clip cuts those that
        // cross its edge.
        if (y < kDrawTop || y > kDrawBottom) continue;
        row->OnRender2D(*this, PVRTVec2(row->m_vPos.x, y));
    }
    CXRenderDevice::OnEndClip();
}
