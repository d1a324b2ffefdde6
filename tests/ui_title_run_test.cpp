// The title in the headless game: a promotion picture answered by a local
// fake HTTP client is decoded, stored in the save folder and drawn in the
// lower-left corner once the title's flash is over.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CXAppDelegate.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform_testing.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "net/CXNetSettings.h"
#include "ui/CXRenderDownload.h"

namespace {

// Answers every request on the next poll with the same body; the addresses
// asked for go to `urls`, which outlives the run's services.
class ImmediateHttp : public pf::Http {
public:
    ImmediateHttp(std::string body, std::vector<std::string>& urls) : m_body(std::move(body)), m_urls(urls) {}
    void get(const std::string& url, const std::string& tag, Callback done) override {
        m_urls.push_back(url);
        m_tags[url] = tag;
        m_ready.push_back({url, std::move(done)});
    }
    void poll() override {
        std::vector<std::pair<std::string, Callback>> ready;
        ready.swap(m_ready);
        // Only the picture is there; the text files the online layer asks for are not.
        for (auto& [url, done] : ready) {
            const bool picture = url.size() > 4 && url.compare(url.size() - 4, 4, ".png") == 0;
            done(m_tags[url], picture ? pf::HttpResponse{true, 200, m_body} : pf::HttpResponse{true, 404, ""});
        }
    }

private:
    std::string m_body;
    std::vector<std::string>& m_urls;
    std::map<std::string, std::string> m_tags;
    std::vector<std::pair<std::string, Callback>> m_ready;
};

int Brightness(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, pf::Director::get().frameHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return p[0] + p[1] + p[2];
}

TEST(TitleRun, ThePromotionPictureIsStoredAndDrawnInTheLowerLeftCorner) {
    // A packaged 300 x 50 picture (the nickname box's frame) stands in for the promoted game's.
    std::ifstream in(std::string(RUMBOLAX_TEST_DATA_DIR) + "/ui_editbox.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(png.empty());

    pftest::TempDir saves;
    std::vector<std::string> urls;
    int withPicture = -1, withoutPicture = -1;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.maxFrames = 200;
    options.clock = 1700000000;
    options.configure = [&](pf::Services& services) {
        services.http = std::make_unique<ImmediateHttp>(png, urls);
    };
    options.afterFrame = [&](unsigned frame) {
        CXSystemInitial* initial = doors::SystemInitial();
        CXRenderDownload* list = initial ? initial->m_pRenderDownload : nullptr;
        if (!list) return;
        if (frame == 1) list->m_strAOS = "skyrunner";  // as the online layer would after reading its promotion text
        if (frame == 199) {
            withPicture = list->m_pAdvBitmap ? Brightness(150, 695) : -1;
            withoutPicture = Brightness(640, 695);  // the black bar beside the strip
        }
    };
    CXNetSettings::SetServerOverride("http://127.0.0.1:9/");
    CXAppDelegate app;
    const int exit = pf::runHeadless(app, options);
    CXNetSettings::SetServerOverride(std::nullopt);
    ASSERT_EQ(exit, 0);

    const auto pictures = std::count(urls.begin(), urls.end(), "http://127.0.0.1:9/torvel/ad/rumbolax/skyrunner.png");
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(std::filesystem::exists(saves.file("skyrunner.png")));
    EXPECT_GT(withPicture, 100);  // the picture covers the black bar at the bottom left
    EXPECT_EQ(withoutPicture, 0);
}

}  // namespace
