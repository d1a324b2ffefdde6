#pragma once

// Shared set-up of the save-file, reward and game-server tests: a fresh
// writable folder, the backends' test clock, recording dialogs and audio,
// and the long-lived registry with the game server and the save files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CXMainScene.h"
#include "app/CXRenderEngine.h"
#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "save/CXFileIO.h"
#include "save/CXAtomicFile.h"
#include "save/CXSaveFile.h"

namespace savetest {

// The backends' test clock with a calendar that cannot be had.
class NoCalendarClock : public pf::TestClock {
public:
    using pf::TestClock::TestClock;
    std::tm localTime(std::int64_t) override { return {}; }
};

// Remembers what reaches the HTTP layer.
class RecordingNetWork : public CXLayerNetWork {
public:
    struct Sent {
        int type, key, value;
        std::string text;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    void OnSendMessage(int type, int key, int value) override { sent.push_back({type, key, value, ""}); }
    void OnSendMessage(int type, int key, const std::string& text) override { sent.push_back({type, key, 0, text}); }
};

inline void put32(std::vector<unsigned char>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline std::int32_t get32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A fresh writable folder with the engine services installed, and the
// long-lived registry holding a new game server and new save files.
class GameFixture : public ::testing::Test {
public:
    static constexpr std::int64_t kStartTime = 1700000000;  // 2023-11-14 22:13:20 UTC

protected:
    void SetUp() override {
        char pattern[] = "/tmp/rumbolax_save_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = std::string(pattern) + "/";
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<pf::DirFileSystem>(m_folder, m_folder);
        auto clock = std::make_unique<pf::TestClock>(kStartTime);
        m_clock = clock.get();
        services.clock = std::move(clock);
        auto dialogs = std::make_unique<pf::RecordingDialogs>();
        m_dialogs = dialogs.get();
        services.dialogs = std::move(dialogs);
        auto audio = std::make_unique<pf::RecordingAudio>();
        m_audio = audio.get();
        services.audio = std::move(audio);
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::FileIO);
    }

    void TearDown() override {
        CXAtomicFile::SetFailingStep(CXAtomicFile::ID_STEP_NONE);
        detachLayers();
        delete m_systems;
        delete m_games;
        pf::Director::get().reset();
        std::filesystem::remove_all(m_folder);
    }

    // The game's main layer, with a recording HTTP layer under tag 105 or
    // without one.
    RecordingNetWork* attachNetWork(bool withNetWork = true) {
        m_layer = new CXMainScene();
        CXRenderEngine::m_pLayer = m_layer;
        if (!withNetWork) return nullptr;
        auto* net = new RecordingNetWork();
        m_layer->addChild(net, 0, CXLayerNetWork::ID_TAG);
        net->release();
        return net;
    }
    void detachLayers() {
        if (m_layer) m_layer->release();
        m_layer = nullptr;
    }

    // The shop screen's registry with its UI, which the server's notices need.
    void openShop() {
        m_systems = new CXSystems();
        m_systems->Create(SystemsSlot::ShopUI);
    }

    CXGameServer& server() { return *m_games->m_pXGameServer; }
    CXFileIO& files() { return *m_games->m_pXFileIO; }
    XUserInfo& live() { return server().m_XUserInfo; }
    XUserInfo& stored() { return files().m_pFileGameData->m_pData->m_XUserInfo; }
    std::string path(const std::string& name) const { return m_folder + name; }

    std::vector<unsigned char> readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The progress file's bytes on disk.
    std::vector<unsigned char> progressBytes() const { return readBytes("xfile_gamedata.xpp"); }

    std::string m_folder;
    pf::TestClock* m_clock = nullptr;
    pf::RecordingDialogs* m_dialogs = nullptr;
    pf::RecordingAudio* m_audio = nullptr;
    CXSystemsGames* m_games = nullptr;
    CXMainScene* m_layer = nullptr;
    CXSystems* m_systems = nullptr;
};

}  // namespace savetest
