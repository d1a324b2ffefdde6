#pragma once

// The title UI in a registry of its own (input, sound, the title UI) over the
// game server, save files and shared resources of save_testing.h, with a
// recording HTTP layer under the game's layer, a recorded host, page opener
// and HTTP client, and textures that take PNG bytes. Frames are driven by
// hand with touches put into the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CXSystemDevice.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "platform/Log.h"
#include "platform/services/Recording.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render_support.h"
#include "save/CXGameReward.h"
#include "save_testing.h"
#include "ui/CXLayerUrlDownload.h"
#include "ui/CXRenderDownload.h"
#include "ui/CXRenderTitleUI.h"

namespace titletest {

using Title = CXRenderTitleUI;
using List = CXRenderDownload;

// The smallest byte string the picture checks accept as a w x h PNG: the
// signature and the IHDR chunk's start.
inline void PutBigEndian(std::string& bytes, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The chunk frame of a PNG (CRCs zero): IHDR with the sides, `body` bytes of
// image data when asked for, and IEND.
inline std::string PngHead(std::uint32_t w, std::uint32_t h, std::uint32_t body = 0) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    PutBigEndian(bytes, w);
    PutBigEndian(bytes, h);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    if (body > 0) {
        PutBigEndian(bytes, body);
        bytes += "IDAT" + std::string(body, '\x11') + std::string(4, '\0');
    }
    bytes += std::string(4, '\0') + "IEND" + std::string(4, '\0');
    return bytes;
}

// Textures as records; image bytes "decode" to the size their header names.
class PictureTextures : public rtest::FakeTextures {
public:
    std::vector<std::string> decoded;
    pf::Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override {
        int w = 0, h = 0;
        if (!CXLayerUrlDownload::IsSanePng(bytes, &w, &h)) return nullptr;
        decoded.push_back(key);
        pf::Bitmap size;
        size.width = w;
        size.height = h;
        return addBitmap(key, size);
    }
};

class TitleFixture : public savetest::GameFixture {
protected:
    void SetUp() override {
        savetest::GameFixture::SetUp();
        pf::Services& services = pf::Director::get().services();
        auto host = std::make_unique<pf::RecordingHostRuntime>();
        services.host = std::move(host);
        auto urls = std::make_unique<pf::RecordingUrlOpener>();
        m_urls = urls.get();
        services.urls = std::move(urls);
        auto http = std::make_unique<pf::RecordingHttp>();
        m_http = http.get();
        services.http = std::move(http);
        auto textures = std::make_unique<PictureTextures>();
        m_textures = textures.get();
        services.textures = std::move(textures);
        m_buy = new CXGameInBuy();
        m_games->Create(GamesSlot::SystemInitial);
        m_net = attachNetWork();
        m_systems = new CXSystems();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Device, Music, TitleUI}) m_systems->Create(slot);
        m_view.m_iViewID = CXViewEntry::ID_VIEW_TITLE;
        m_view.m_iState = CXViewEntry::ID_STATE_RUNNING;
        m_view.m_bFade = 0;
        m_view.m_nTick = 100;  // past the input hold-off
        title().SetView(&m_view);
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);  // a new player's saves
        m_log.clear();
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }

    void TearDown() override {
        Title::ms_iStartMode = CXGameServer::ID_MODE_SINGLE;
        Title::ms_strSocialPage.clear();
        pf::setLogSink(nullptr);
        delete m_buy;
        m_buy = nullptr;
        savetest::GameFixture::TearDown();
    }

    void Tap(PVRTVec2 at) {
        const PVRTVec2 engine(at.x, 720.0f - at.y);
        device().Set(XTouchControl::ID_TOUCH_BEGAN, engine, engine);
        device().Set(XTouchControl::ID_TOUCH_ENDED, engine, engine);
    }
    // One title frame: its step and drawing, then the frame's touches go and
    // the HTTP client delivers what was answered.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            title().OnTransform();
            title().OnRender2D();
            device().Release();
            m_http->poll();
            ++m_view.m_nTick;
        }
    }
    void TapFrame(PVRTVec2 at) {
        Tap(at);
        Frame();
    }
    // Runs the title up to (not including) frame `n` of its UI.
    void RunTo(unsigned n) {
        while (title().m_nFrame < n) Frame();
    }
    // A promotion picture of w x h, as if downloaded.
    void GivePicture(int w, int h) {
        pf::Bitmap bitmap;
        bitmap.width = w;
        bitmap.height = h;
        bitmap.rgba.assign(static_cast<size_t>(w) * h * 4, 0xff);
        auto* picture = new _MyBitmap();
        picture->m_pTexture = m_textures->addBitmap("picture", bitmap);
        list().SetPicture(picture);
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const pf::AudioCall& call : m_audio->callsOf(pf::AudioCall::PlayEffect))
            names.push_back(std::filesystem::path(call.path).filename().string());
        return names;
    }
    int LogCount(const std::string& start) const {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0;
        }));
    }
    // Files of the writable folder other than the three save files.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("xfile_", 0) != 0) names.push_back(name);
        }
        return names;
    }

    Title& title() { return *m_systems->m_pXRenderTitleUI; }
    CXSystemDevice& device() { return *m_systems->m_pXSystemDevice; }
    CXSystemInitial& initial() { return *m_games->m_pXSystemInitial; }
    List& list() { return *initial().m_pRenderDownload; }
    CXGameReward& reward() { return *initial().m_pGameReward; }

    std::vector<std::string> m_log;
    pf::RecordingUrlOpener* m_urls = nullptr;
    pf::RecordingHttp* m_http = nullptr;
    PictureTextures* m_textures = nullptr;
    savetest::RecordingNetWork* m_net = nullptr;
    CXGameInBuy* m_buy = nullptr;
    CXViewEntry m_view;
};

}  // namespace titletest
