#pragma once

// A battle's registries for the factory, spawner and stage map tests:
// packaged tables in memory, a sprite registry whose slots hold distinct
// dummy definitions, an object manager, a camera and a stage manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "data_fixtures.h"
#include "net/CXGameServer.h"
#include "platform/Services.h"
#include "render/CXSprite.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace factorytest {

constexpr int kSpriteSlots = 220;
constexpr int kTileSheetSlot = 175;
constexpr int kTileSheetWidth = 540;  // ten 54-pixel tiles per row

// Clipping windows of the tests: vCreateEnemy is (700, 400).
inline const char* kGlobalText =
    "vMapSort 1080 648 vDeleteEnemy 918 540 vCreateEnemy 700 400 vRender 756 486 vCollide 270 432\n"
    "iClipDeleteEnemy 300\n"
    "vMoveButton 0 540 180 180 vMoveDraw 180 625 360 180 vThirdButton 1100 540 180 180 vTapArea 360 100 920 620\n"
    "1 2 3 4 5 6 7 fFadeTick 15\n#\n";

// State records (iID fHP fSpeed fSpeedAfter fDirecAfter RegenTick Attack).
inline const char* kPlayerText = "1 5 10 0 100 0 0\n2 6 11 0 100 0 0\n3 7 12 0 100 0 0\n4 8 13 0 100 0 0\n#\n";
// Enemy 1 walks and spawns once, enemy 2 stands and repeats every 300 frames.
inline const char* kEnemyText = "1 3 4 0 0 0 0\n2 9 0 0 0 300 0\n#\n";
// Object 1 is platform 187, object 12 the crate 198, object 13 a hero-side record with a repeat.
inline const char* kObjectText = "1 1 0 0 0 0 0\n12 3 0 0 0 0 0\n13 3 0 0 0 50 0\n#\n";

class WorldFactoryTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        m_fs = &InstallMemoryFs();
        m_fs->files["state_global.txt"] = kGlobalText;
        m_fs->files["state_player.txt"] = kPlayerText;
        m_fs->files["state_enemy.txt"] = kEnemyText;
        m_fs->files["state_object.txt"] = kObjectText;
        m_fs->files["state_pet.txt"] = "#\n";
        m_fs->files["state_stage.txt"] = "#\n";

        m_games = std::make_unique<CXSystemsGames>();
        m_games->Create(GamesSlot::GameServer);
        m_systems = std::make_unique<CXSystems>();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Files, Sprite, GlobalSettings, States, Camera, ObjManager, StageManager})
            m_systems->Create(slot);
        FillSprites();
    }

    void TearDown() override {
        m_systems.reset();
        m_games.reset();
        DataTest::TearDown();
    }

    CXSystems& Systems() { return *m_systems; }
    CXGameServer& Server() { return *m_games->m_pXGameServer; }
    CXObjManager& Manager() { return *m_systems->m_pXObjManager; }
    CXRenderCamera& Camera() { return *m_systems->m_pXRenderCamera; }
    CXStageManager& Stage() { return *m_systems->m_pXStageManager; }
    _tVXSPRITE* Slot(int slot) { return m_systems->m_pXSprite->GetAppendSDF(slot); }

    const std::vector<CXObj*>& List(int type) { return Manager().m_listXObj[type]; }
    size_t ObjectCount() {
        size_t n = 0;
        for (const auto& list : Manager().m_listXObj) n += list.size();
        return n;
    }
    // How often `obj` appears in all lists together.
    int Appearances(const CXObj* obj) {
        int n = 0;
        for (const auto& list : Manager().m_listXObj)
            for (const CXObj* entry : list) n += entry == obj;
        return n;
    }

    // Gives slot `slot`'s motion `motion` one frame with this attack box.
    void SetAttackBox(int slot, int motion, int left, int top, int right, int bottom) {
        _tVXSPRITE* def = Slot(slot);
        ASSERT_NE(def, nullptr);
        delete[] def->m_pAni;
        def->m_nAni = motion + 1;
        def->m_pAni = new _tVXSPRITEANI[static_cast<size_t>(def->m_nAni)];
        _tVXSPRITEANI& ani = def->m_pAni[motion];
        ani.m_nFrameCount = 1;
        ani.m_pFrame = new _tVXSPRITEFRAME[1];
        ani.m_pFrame[0].m_iBoxLeft = left;
        ani.m_pFrame[0].m_iBoxTop = top;
        ani.m_pFrame[0].m_iBoxRight = right;
        ani.m_pFrame[0].m_iBoxBottom = bottom;
    }

    datatest::MemoryFs* m_fs = nullptr;

private:
    // Every slot holds its own definition (id = slot) on a small texture;
    // the tile sheet and the background slots get sized textures.
    void FillSprites() {
        CXSprite& sprites = *m_systems->m_pXSprite;
        m_texture.width = m_texture.height = 64;
        m_bitmap.m_pTexture = &m_texture;
        m_sheetTexture.width = kTileSheetWidth;
        m_sheetTexture.height = 270;
        m_sheet.m_pTexture = &m_sheetTexture;
        m_backTexture.width = 1024;
        m_backTexture.height = 512;
        m_back.m_pTexture = &m_backTexture;
        for (int id = 0; id < kSpriteSlots; ++id) {
            _MyBitmap* bitmap = id == kTileSheetSlot ? &m_sheet : id < 3 ? &m_back : &m_bitmap;
            sprites.AppendSDF(bitmap, "", id);
        }
        sprites.MakeAppendSdf(kSpriteSlots);
    }

    std::unique_ptr<CXSystemsGames> m_games;
    std::unique_ptr<CXSystems> m_systems;
    pf::Texture m_texture, m_sheetTexture, m_backTexture;
    _MyBitmap m_bitmap, m_sheet, m_back;
};

}  // namespace factorytest
