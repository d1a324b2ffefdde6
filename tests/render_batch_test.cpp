// Batched drawing against drawing every quad on its own: the same game run
// twice, once each way, must give the same pixels in every scene (the shop,
// its hero list scrolled under its clip, its gems page in the system font, a
// battle of each zone with its HUD, the title), and a battle must go out in
// far fewer draw calls than quads.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/CXDeveloperStart.h"
#include "render/CXRenderFont.h"
#include "render/CXRenderPipeline.h"
#include "render/CXSpriteData.h"
#include "render/CXSpriteManager.h"
#include "render/CXSystemInitial.h"
#include "ui_shop_fixtures.h"

namespace {

using shoptest::Running;

// Battle frames must batch at least this well (draw calls per quad).
constexpr unsigned kQuadsPerDrawCallAtLeast = 10;
constexpr unsigned kSettleTicks = 2;  // a view drawn whole (its fade-in included)
constexpr unsigned kFramesMax = 900;   // the whole tour, with room to spare

struct XShot {
    std::string m_strScene;
    std::vector<unsigned char> m_vPixels;
    XRenderStats m_XStats;  // of this frame alone
    bool m_bBattle = false;
};

// The scenes in order: each waits for its view, is captured, then moves on.
struct XScene {
    std::string m_strName;
    std::function<bool()> m_fnReady;
    std::function<void()> m_fnNext;  // after the capture: go to the next scene
    bool m_bBattle = false;
};

void StartBattle(int stage) {
    XBattleStart start;
    start.m_iStage = stage;
    ASSERT_TRUE(CXDeveloperStart::StartBattle(start));
}

bool BattleOn(int stage) {
    const CXGameServer* server = doors::GameServer();
    return Running(CXViewEntry::ID_VIEW_BATTLE, kSettleTicks) && server && server->m_iStage == stage;
}

bool ShopOn(int page) {
    const CXRenderShopUI* shop = doors::ShopUI();
    return Running(CXViewEntry::ID_VIEW_SHOP, kSettleTicks) && shop && shop->m_iShopState == page;
}

std::vector<XScene> Tour() {
    std::vector<XScene> scenes;
    scenes.push_back({"shop", [] { return ShopOn(CXRenderShopUI::ID_SHOP_MAIN); },
                      [] {
                          CXRenderShopUI* shop = doors::ShopUI();
                          ASSERT_NE(shop, nullptr);
                          shop->m_iShopState = CXRenderShopUI::ID_SHOP_SELECT_HERO;
                          shop->m_pScroll[0] = -100.0f;  // part of the list under the clip's edge
                      }});
    scenes.push_back({"shop hero list scrolled", [] { return ShopOn(CXRenderShopUI::ID_SHOP_SELECT_HERO); },
                      [] { doors::ShopUI()->m_iShopState = CXRenderShopUI::ID_SHOP_GEMS; }});
    // Its labels are the system font's (the rest of the shop and the HUD use the bitmap font).
    scenes.push_back({"shop gems page", [] { return ShopOn(CXRenderShopUI::ID_SHOP_GEMS); }, [] { StartBattle(0); }});
    for (int stage : {0, 10, 20}) {
        const int next = stage + 10;
        scenes.push_back({"battle " + std::to_string(stage), [stage] { return BattleOn(stage); },
                          [next] {
                              if (next <= 20)
                                  StartBattle(next);
                              else
                                  CXRenderEngine::NewView(CXViewEntry::ID_VIEW_TITLE);
                          },
                          true});
    }
    scenes.push_back({"title", [] { return Running(CXViewEntry::ID_VIEW_TITLE, kSettleTicks); }, [] {}});
    return scenes;
}

std::vector<XShot> PlayTour(bool batching) {
    CXRenderPipeline::SetBatching(batching);
    std::vector<XShot> shots;
    const std::vector<XScene> scenes = Tour();
    std::size_t next = 0;
    bool settled = false;  // the scene was ready on the previous frame too
    shoptest::ShopRun run{shoptest::XSave()};
    const bool toured = run.Run({{[&] {
                                      // Called after every frame: this frame's cost is read, then reset.
                                      const XRenderStats stats = CXRenderPipeline::Stats();
                                      CXRenderPipeline::ResetStats();
                                      if (next == scenes.size()) return true;
                                      const XScene& scene = scenes[next];
                                      if (!scene.m_fnReady()) {
                                          settled = false;
                                          return false;
                                      }
                                      // The second ready frame: a whole frame drawn in the scene.
                                      if (!settled) {
                                          settled = true;
                                          return false;
                                      }
                                      const pf::Director& director = pf::Director::get();
                                      XShot shot{scene.m_strName, {}, stats, scene.m_bBattle};
                                      shot.m_vPixels.resize(static_cast<std::size_t>(director.frameWidth()) *
                                                            director.frameHeight() * 4);
                                      glReadPixels(0, 0, director.frameWidth(), director.frameHeight(), GL_RGBA,
                                                   GL_UNSIGNED_BYTE, shot.m_vPixels.data());
                                      shots.push_back(std::move(shot));
                                      scene.m_fnNext();
                                      settled = false;
                                      ++next;
                                      return false;
                                  },
                                  [] {}}},
                                kFramesMax);
    CXRenderPipeline::SetBatching(true);
    EXPECT_TRUE(toured) << "scenes reached: " << next << " of " << scenes.size();
    return shots;
}

// Differing pixels, and the first one's frame position (GL rows, bottom up).
struct XDiff {
    std::size_t m_nPixels = 0;
    std::size_t m_iFirst = 0;
};
XDiff Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    XDiff diff;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2] && a[i + 3] == b[i + 3]) continue;
        if (diff.m_nPixels++ == 0) diff.m_iFirst = i / 4;
    }
    return diff;
}

TEST(RenderBatch, EveryScenePixelIdenticalWithFewDrawCallsInBattle) {
    const std::vector<XShot> batched = PlayTour(true);
    const std::vector<XShot> plain = PlayTour(false);
    ASSERT_EQ(batched.size(), plain.size());
    const int width = pf::Director::get().frameWidth();
    for (std::size_t i = 0; i < batched.size(); ++i) {
        const XShot& on = batched[i];
        const XShot& off = plain[i];
        SCOPED_TRACE(on.m_strScene);
        ASSERT_EQ(on.m_vPixels.size(), off.m_vPixels.size());
        const XDiff diff = Compare(on.m_vPixels, off.m_vPixels);
        EXPECT_EQ(diff.m_nPixels, 0u) << "first at x " << diff.m_iFirst % width << ", GL row " << diff.m_iFirst / width;
        // The same quads went in; drawn one by one without batching.
        EXPECT_EQ(on.m_XStats.m_nQuads, off.m_XStats.m_nQuads);
        EXPECT_EQ(off.m_XStats.m_nDrawCalls, off.m_XStats.m_nQuads);
        EXPECT_GT(on.m_XStats.m_nQuads, 0u);
        if (on.m_bBattle) {
            EXPECT_LE(on.m_XStats.m_nDrawCalls * kQuadsPerDrawCallAtLeast, on.m_XStats.m_nQuads)
                << on.m_XStats.m_nDrawCalls << " draw calls for " << on.m_XStats.m_nQuads << " quads";
        }
    }
}

// The HUD's kept sheets are loaded at start with the fonts, onto their page:
// the HUD and its text go out in one draw call.
TEST(RenderBatch, TheKeptHudSheetsShareTheFontsTextureFromTheStart) {
    unsigned fonts = 0;
    std::vector<unsigned> sheets;
    shoptest::ShopRun run{shoptest::XSave()};
    EXPECT_TRUE(run.Run({{[&] {
                              const CXSystemInitial* initial = doors::SystemInitial();
                              if (!initial || !initial->m_pSpriteManager) return false;
                              const _MyBitmap* font = initial->m_pFont[0]->m_pBitmap;
                              fonts = font && font->m_pTexture ? font->m_pTexture->name : 0;
                              for (std::size_t i = 0; i < std::size(CXSpriteManager::kSheets); ++i) {
                                  const _MyBitmap* sheet = initial->m_pSpriteManager->m_pMyBitmap[i];
                                  sheets.push_back(sheet && sheet->m_pTexture ? sheet->m_pTexture->name : 0);
                              }
                              return true;
                          },
                          [] {}}},
                        kSettleTicks));
    EXPECT_NE(fonts, 0u);
    ASSERT_EQ(sheets.size(), std::size(CXSpriteManager::kSheets));
    for (unsigned sheet : sheets) EXPECT_EQ(sheet, fonts);
}

}  // namespace
