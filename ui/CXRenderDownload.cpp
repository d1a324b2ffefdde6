/*
 * Runs the promotion strip in two halves: MoveAdv handles the picture request, the taps and the
 * tick, and DrawAdv paints from the same state. Nothing is drawn and no tap counts until a picture
 * is held, which arrives through SetPicture from the download callback. That callback reaches the
 * object through a weak pointer to m_pSelf, so it may outlive the object. The layout must be set
 * before either half runs, as it picks both the tap areas and the drawing places.
 */
#include "ui/CXRenderDownload.h"

#include "app/CXSystemDevice.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "host/CXGameInBuy.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/CXTextureLoader.h"
#include "save/CXGameReward.h"
#include "ui/CXLayerUrlDownload.h"

namespace {

constexpr float kScreenW = 1280.0f, kScreenH = 720.0f;
const PVRTVec3 kTextColour(250.0f, 240.0f, 196.0f);

// Title layout: the picture sits in the lower-left corner, the text right of it.
constexpr float kTitleTextGap = 20.0f;  // from the picture's right edge
constexpr float kTitleTextRise = 17.0f, kTitleBonusRise = 45.0f;  // above the screen's bottom
constexpr float kTitleTextSize = 25.0f;
constexpr float kTitleStripH = 50.0f, kTitleStripRightMargin = 300.0f;  // the tap strip
// Shop layout: fixed places whatever the picture's size.
constexpr float kShopPictureMargin = 30.0f;
const PVRTVec2 kShopText(140.0f, 660.0f), kShopBonus(140.0f, 605.0f);
constexpr float kShopTextSize = 20.0f;
const PVRTVec2 kShopTapPos(20.0f, 620.0f), kShopTapSize(580.0f, 80.0f);

bool tapped(PVRTVec2 pos, PVRTVec2 size) {
    CXSystemDevice* device = doors::SystemDevice();
    return device && device->IsTouched(XTouchControl::ID_TOUCH_ENDED, pos, size, nullptr) ==
                         CXSystemDevice::ID_TOUCH_INSIDE;
}

CXGameReward* rewards() {
    CXSystemInitial* initial = doors::SystemInitial();
    return initial ? initial->m_pGameReward : nullptr;
}

void drawText(const std::string& text, PVRTVec2 pos, float size) {
    if (CXSystemInitial* initial = doors::SystemInitial())
        initial->DrawString(CXSystemInitial::ID_FONT_SYSTEM, text, pos, size, kTextColour, TextHAlignment::LEFT,
                            TextVAlignment::CENTER, nullptr);
}

std::string bonusLine(int amount) {
    const std::string gold = CXSystemFiles::GetComma(amount);
    if (GetCurrentLanguage() == ID_LANGUAGE_KR) return "지금 게임을 다운로드하고 +" + gold + " 골드를 받으세요!";
    return "Now download and get +" + gold + " Gold!";
}

}  // namespace

CXRenderDownload::CXRenderDownload() : m_pSelf(std::make_shared<CXRenderDownload*>(this)) {}

CXRenderDownload::~CXRenderDownload() {
    *m_pSelf = nullptr;
    Release();
}

// Leaves m_strPictureName alone, so a released picture is not fetched again until m_strAOS holds a
// different name.
void CXRenderDownload::Release() {
    CXTextureLoader::FreeMyBitmap(m_pAdvBitmap);
    m_pAdvBitmap = nullptr;
}

void CXRenderDownload::SetPicture(_MyBitmap* bitmap) {
    if (bitmap && m_pAdvBitmap && bitmap->m_pTexture == m_pAdvBitmap->m_pTexture) {
        delete bitmap;  // the same texture again: freeing either would free both
        return;
    }
    Release();
    m_pAdvBitmap = bitmap;
}

void CXRenderDownload::RequestPicture() {
    if (m_strAdvFolder.empty() || m_strAOS.empty() || m_strAOS == m_strPictureName) return;
    // MoveAdv comes here on each call, so noting the name limits it to one request until the name
    // changes, even after a failure. It is noted before Load because a refusal runs the callback
    // at once, and the callback compares against it.
    m_strPictureName = m_strAOS;
    std::weak_ptr<CXRenderDownload*> self = m_pSelf;
    const std::string name = m_strAOS;
    CXLayerUrlDownload::Load(m_strAdvFolder, name, [self, name](_MyBitmap* bitmap) {
        const auto owner = self.lock();
        CXRenderDownload* list = owner ? *owner : nullptr;
        if (list && list->m_strPictureName == name) {
            // A failed download of the current name arrives as null and removes the picture shown
            // before.
            list->SetPicture(bitmap);
        } else if (bitmap && !(list && list->m_pAdvBitmap && list->m_pAdvBitmap->m_pTexture == bitmap->m_pTexture)) {
            CXTextureLoader::FreeMyBitmap(bitmap);  // a later name was asked for meanwhile
        } else {
            // Reached with null, where delete does nothing, or with a second wrapper round the
            // texture on show, which must stay alive.
            delete bitmap;
        }
    });
}

// A name can pass IsPlainFileName and still fail here: "my-game" may get its picture, but the
// hyphen yields an empty address, so MoveAdv opens nothing and grants nothing.
std::string CXRenderDownload::GetStoreAddress() const {
    if (!CXLayerUrlDownload::IsPackageToken(m_strAOS)) {
        pf::log("Error CXRenderDownload: refused store entry (%s)", m_strAOS.c_str());
        return {};
    }
    return std::string(CXGameInBuy::kMarketPrefix) + m_strAOS;
}

void CXRenderDownload::MoveAdv() {
    // Comes before the null test, since otherwise the first picture would never be requested.
    RequestPicture();
    if (!m_pAdvBitmap) return;
    const float w = static_cast<float>(m_pAdvBitmap->Width()), h = static_cast<float>(m_pAdvBitmap->Height());
    bool tap = false;
    if (m_iLayout == ID_LAYOUT_SHOP) {
        tap = tapped(kShopTapPos, kShopTapSize);
    } else if (m_iLayout == ID_LAYOUT_TITLE) {
        // The strip covers x 0 to 980 and y 670 to 720. A 200 x 100 picture adds x 0 to 200 and y
        // 620 to 720, so its part above the strip reacts too.
        tap = tapped(PVRTVec2(0.0f, kScreenH - kTitleStripH), PVRTVec2(kScreenW - kTitleStripRightMargin, kTitleStripH)) ||
              tapped(PVRTVec2(0.0f, kScreenH - h), PVRTVec2(w, h));
    }
    if (tap) {
        const std::string address = GetStoreAddress();
        CXGameInBuy* host = doors::HostBridge();
        if (!address.empty() && host) {
            host->OnMarket(address.c_str());
            // A later tap still opens the store, but only the first one in a run sets the reward;
            // the flag also switches the bonus line off.
            if (!m_bAdvTapped) {
                if (CXGameReward* reward = rewards()) reward->SetReward(ID_REWARD_ADV);
                m_bAdvTapped = 1;
            }
        }
    }
    ++m_nAdvTick;
}

void CXRenderDownload::DrawAdv() {
    if (!m_pAdvBitmap) return;
    const float w = static_cast<float>(m_pAdvBitmap->Width()), h = static_cast<float>(m_pAdvBitmap->Height());
    const bool shop = m_iLayout == ID_LAYOUT_SHOP;
    const float x = shop ? kShopPictureMargin : 0.0f;
    // A picture 100 high starts at y 620 on the title and at 590 in the shop.
    const float y = shop ? kScreenH - h - kShopPictureMargin : kScreenH - h;
    XRenderDESC desc{};
    desc.m_pBitmap = m_pAdvBitmap;
    CXRender2D::DrawSprite(x, y, w, h, 0.0f, 0.0f, w, h, &desc, PVRTVec3());

    const std::string* text = m_iLayout == ID_LAYOUT_TITLE ? &m_strAdvText : shop ? &m_strAdvLines : nullptr;
    // Without a text the bonus line is left out too, since it is drawn further down.
    if (!text || text->empty()) return;
    const float size = shop ? kShopTextSize : kTitleTextSize;
    drawText(*text, shop ? kShopText : PVRTVec2(w + kTitleTextGap, kScreenH - kTitleTextRise), size);

    if (!ShowsBonusLine()) return;
    // ShowsBonusLine has just returned true, which implies that rewards() is not null.
    drawText(bonusLine(rewards()->m_iRewardValue[ID_REWARD_ADV]),
             shop ? kShopBonus : PVRTVec2(w + kTitleTextGap, kScreenH - kTitleBonusRise), size);
}

bool CXRenderDownload::ShowsBonusLine() const {
    const CXGameReward* reward = rewards();
    if (m_bAdvTapped || !reward || reward->GetReward(ID_REWARD_ADV)) return false;
    // Tick 75 gives 5 and hides the line; tick 80 gives 10 and shows it, up to tick 139.
    return m_nAdvTick % kBlinkPeriod >= kBlinkHidden;
}
