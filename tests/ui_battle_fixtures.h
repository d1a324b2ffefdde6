#pragma once

// Runs the game headless straight into a battle (the developer start) and
// lets a test look at the battle after each frame.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "app/CXViewEntry.h"
#include "app/CXRenderEngine.h"
#include "net/CXGameServer.h"
#include "platform/Backend.h"
#include "desktop/HostApp.h"
#include "platform_testing.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"

namespace battletest {

using AfterFrame = std::function<void(unsigned frame)>;

// The battle on `start`; `afterFrame` sees the game after every frame. The
// save folder is a fresh one unless given.
inline int RunBattle(const XBattleStart& start, unsigned frames, const AfterFrame& afterFrame,
                     const std::string& dataDir = RUMBOLAX_TEST_DATA_DIR, const std::string& saveDir = "") {
    pftest::TempDir saves;
    pf::RunOptions options;
    options.dataDir = dataDir;
    options.saveDir = saveDir.empty() ? saves.path() : saveDir;
    options.maxFrames = frames;
    options.clock = 1700000000;
    options.afterFrame = afterFrame;
    HostApp app(start);
    return pf::runHeadless(app, options);
}

inline CXSystems& Systems() { return *CXSystems::ms_pSingleton; }
inline CXViewEntry& View() { return *CXRenderEngine::m_pView; }
inline CXGameServer& Server() { return *CXSystemsGames::ms_pSingleton->m_pXGameServer; }

// The image file a sprite slot's texture came from, "" for an empty slot.
inline std::string SlotImage(int slot) {
    CXSprite* sprites = CXSystems::ms_pSingleton ? CXSystems::ms_pSingleton->m_pXSprite : nullptr;
    if (!sprites || slot >= sprites->m_nAppend) return "";
    const _tVXSPRITE* def = sprites->GetAppendSDF(slot);
    if (!def || !def->m_pBitmap || !def->m_pBitmap->m_pTexture) return "";
    return std::filesystem::path(def->m_pBitmap->m_pTexture->key).filename().string();
}

// A data folder that is the build's, except for the files written into it.
class DataOverlay {
public:
    DataOverlay() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(RUMBOLAX_TEST_DATA_DIR, ec))
            fs::create_symlink(e.path(), fs::path(m_dir.path()) / e.path().filename(), ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::error_code ec;
        std::filesystem::remove(m_dir.file(name), ec);
        m_dir.write(name, text);
    }
    const std::string& Path() const { return m_dir.path(); }

private:
    pftest::TempDir m_dir;
};

}  // namespace battletest
