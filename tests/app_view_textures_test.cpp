// The textures of one view handed to the next: the game played from the shop
// to a battle, into the battle view again (as the next stage does) and back
// to the shop, once with the texture cache keeping the images the
// next view loads again and once deleting every texture at each change.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform/services/GlTextureCache.h"
#include "platform_testing.h"
#include "ui_shop_fixtures.h"

namespace {

constexpr unsigned kSettleTicks = 3;  // a view's frames before its picture is taken and it is left
constexpr int kWidth = 320, kHeight = 180;
constexpr unsigned kDecodeThreads = 4;

struct XPlay {
    std::vector<std::vector<unsigned char>> pictures;  // one per view, in order
    std::vector<std::string> log;
    std::vector<std::set<std::string>> decoded;  // per view, the image files decoded while it was current
};

// Each view left without its fade once it has settled.
XPlay Play(bool keep) {
    const int order[] = {CXViewEntry::ID_VIEW_SHOP, CXViewEntry::ID_VIEW_BATTLE, CXViewEntry::ID_VIEW_BATTLE,
                         CXViewEntry::ID_VIEW_SHOP};
    constexpr size_t kViews = std::size(order);
    XPlay play;
    play.decoded.resize(kViews);
    std::atomic<size_t> at = 0;  // the view, read by the decode threads
    std::mutex decodedMutex;
    pftest::TempDir saves;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.clock = shoptest::kClock;
    options.frameWidth = kWidth;
    options.frameHeight = kHeight;
    options.maxFrames = 200;
    // Every decode noted by file and view.
    options.configure = [&](pf::Services& services) {
        IMG_Init(IMG_INIT_PNG);  // before the first worker decodes, as the engine's own cache does
        auto cache = std::make_unique<pf::GlTextureCache>(
            *services.files,
            [&](const std::vector<unsigned char>& bytes, const std::string& what, pf::Bitmap& out) {
                {
                    std::lock_guard<std::mutex> lock(decodedMutex);
                    play.decoded[at].insert(what);
                }
                return pf::GlTextureCache::decode(bytes, what, out);
            },
            kDecodeThreads);
        cache->setKeepImages(keep);
        services.textures = std::move(cache);
    };
    options.afterFrame = [&](unsigned) {
        CXViewEntry* view = CXRenderEngine::m_pView;
        if (!view || view->m_iViewID != order[at] || view->m_bChangeView ||
            view->m_iState != CXViewEntry::ID_STATE_RUNNING || view->m_nTick < kSettleTicks)
            return;
        play.pictures.emplace_back();
        EXPECT_TRUE(pf::readFramebuffer(kWidth, kHeight, play.pictures.back()));
        if (at + 1 == kViews) {
            pf::Director::get().end();
            return;
        }
        ++at;
        view->m_iViewID = order[at];
        view->m_bChangeView = 1;
    };
    pftest::LogCapture log;
    shoptest::ShopApp app;
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    play.log = log.lines;
    EXPECT_EQ(play.pictures.size(), kViews);
    return play;
}

// Images share pages; a view change takes back the kept images of a page
// the next view wants most of, and decodes the others again: never more
// than a cache that keeps nothing, and the battle after a battle nothing
// it had.
TEST(ViewTextures, ImagesSharedByConsecutiveViewsAreNotDecodedAgainAndEveryFrameStaysTheSame) {
    const XPlay deleting = Play(false);
    const XPlay keeping = Play(true);
    EXPECT_TRUE(keeping.pictures == deleting.pictures);
    EXPECT_EQ(keeping.log, deleting.log);
    constexpr size_t kBattleAgain = 2;
    for (size_t v = 1; v < deleting.decoded.size(); ++v) {
        SCOPED_TRACE(v);
        std::set<std::string> shared;
        for (const std::string& file : deleting.decoded[v])
            if (deleting.decoded[v - 1].count(file)) shared.insert(file);
        ASSERT_FALSE(shared.empty());  // consecutive views have images in common
        for (const std::string& file : keeping.decoded[v]) EXPECT_EQ(deleting.decoded[v].count(file), 1u) << file;
        if (v != kBattleAgain) continue;
        for (const std::string& file : shared) EXPECT_EQ(keeping.decoded[v].count(file), 0u) << file;
        std::set<std::string> rest;
        for (const std::string& file : deleting.decoded[v])
            if (!shared.count(file)) rest.insert(file);
        EXPECT_EQ(keeping.decoded[v], rest);
    }
}

}  // namespace
