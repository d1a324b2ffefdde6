#pragma once

// Shared set-up of the character movement and ground tests: the effect
// fixture's battle registry plus input, global settings (the built-in
// ones), a stage map built from rows of text, and the stage manager;
// characters with state records of their own.

#include <string>
#include <vector>

#include "app/CXSystemDevice.h"
#include "data/CXMapLoader.h"
#include "data/CXStateLoader.h"
#include "world/CXBox.h"
#include "world/CXMapTile.h"
#include "world/CXStageManager.h"
#include "world_fx_testing.h"
#include "world_map_testing.h"

namespace playertest {

using maptest::kCell;
constexpr float kHeroSpeed = 10.0f;
constexpr int kLeft = XControlState::ID_BUTTON_LEFT;
constexpr int kRight = XControlState::ID_BUTTON_RIGHT;
constexpr float kFloorY = 10 * kCell;  // top of the floor row of the maps below

// Map text: one character per cell.
//   '#' solid, '-' one-way, 'a' 'b' slope rising right (lower, upper half),
//   'c' 'd' slope rising left (lower, upper half), '7' hurts from below,
//   '8' hurts on contact, 'W' enemy wall, 'G' goal, 'P' pit, 'h' hidden,
//   'g' glow, 'i' icy solid, '0' to '4' checkpoint triggers, other: empty.
inline int KindOf(char c) {
    switch (c) {
        case '#': case 'i': return 1;
        case '-': return 2;
        case 'a': return 3;
        case 'b': return 4;
        case 'c': return 5;
        case 'd': return 6;
        case '7': return 7;
        case '8': return 8;
        case 'h': return 10;
        case 'g': return 12;
        case 'W': return 13;
        case 'G': return 14;
        case 'P': return 15;
        default: return c >= '0' && c <= '4' ? 20 + 2 * (c - '0') : 0;
    }
}

class PlayerWorld : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Device, GlobalSettings, MapLoader, StageManager}) m_systems->Create(slot);
        AddSheet(BattleSlot::kHero, {});
        AddSheet(BattleSlot::kEnemy + 1, {});
        for (int slot : {BattleSlot::kHero, BattleSlot::kEnemy + 1}) SetMotions(slot, 17);
        m_hero.fHP = 3;
        m_hero.fSpeed = kHeroSpeed;
        m_enemy.fHP = 2;
        m_enemy.fSpeed = 4;
        m_box.fHP = 3;
    }

    // Gives the sheet in `slot` `count` motions of four one-tick frames.
    void SetMotions(int slot, int count) {
        _tVXSPRITE* sheet = m_systems->m_pXSprite->m_ppAppend[slot];
        delete[] sheet->m_pAni;
        sheet->m_nAni = count;
        sheet->m_pAni = new _tVXSPRITEANI[count];
        for (int a = 0; a < count; ++a) {
            sheet->m_pAni[a].m_nFrameCount = 4;
            sheet->m_pAni[a].m_iFrameDelay = 1;
            sheet->m_pAni[a].m_pFrame = new _tVXSPRITEFRAME[4];
        }
    }

    // The map: rows of text, row 0 at the top; every tile in layer 0.
    void MakeMap(const std::vector<std::string>& rows) {
        CXMapLoader& map = *m_systems->m_pXMapLoader;
        map.m_iRowCount = static_cast<int>(rows.size());
        map.m_iColCount = 0;
        for (const std::string& row : rows) map.m_iColCount = std::max(map.m_iColCount, static_cast<int>(row.size()));
        map.InitObj();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const int kind = KindOf(rows[r][c]);
                if (kind == 0) continue;
                auto* tile = new CXMapTile();
                tile->m_vPos = PVRTVec3(static_cast<float>(c) * kCell, static_cast<float>(r) * kCell, 0);
                tile->m_vSize = PVRTVec3(kCell, kCell, 0);
                tile->m_iTileKind = kind;
                tile->m_bTileSecond = rows[r][c] == 'i';
                tile->m_iListType = CXObjManager::ID_LIST_TILE0;
                manager().m_listXObj[CXObjManager::ID_LIST_TILE0].push_back(tile);
                map.m_pObj[0][r][c] = tile;
            }
    }

    CXMapTile* TileAt(int row, int col) {
        return static_cast<CXMapTile*>(m_systems->m_pXMapLoader->GetObj(0, row, col));
    }

    // The player's hero, standing (or falling when `falling`) with its feet at `pos`.
    CXPlayer* Hero(PVRTVec3 pos, bool falling = false) {
        CXPlayer* hero = Character(CXIDObject::ID_PLAYER01, CXObjManager::ID_LIST_HERO, BattleSlot::kHero, pos, &m_hero);
        hero->m_bPlayer = 1;
        if (falling) hero->m_fJumpDown = CXPlayer::kFallStartAngle;
        return hero;
    }

    CXPlayer* Enemy(PVRTVec3 pos) {
        return Character(CXIDObject::ID_ENEMY01, CXObjManager::ID_LIST_ENEMY, BattleSlot::kEnemy + 1, pos, &m_enemy);
    }

    CXPlayer* Character(int id, int list, int slot, PVRTVec3 pos, XStatePlayer* record) {
        CXPlayer* c = AddCharacter(id, list, pos);
        c->Create2D(slot);
        c->SetMotion(CXPlayer::ID_MOTION_STAND);
        c->SetParam(record);
        c->m_vScale = PVRTVec3(1, 1, 1);
        return c;
    }

    // A box of list 6 with its bottom centre at `pos`.
    CXBox* Box(int id, PVRTVec3 pos, PVRTVec3 size = PVRTVec3(108, 54, 0)) {
        auto* box = new CXBox();
        box->m_iListType = CXObjManager::ID_LIST_BOX3;
        box->m_vPos = pos;
        box->m_vSize = size;
        box->m_vScale = PVRTVec3(1, 1, 1);
        CXCreateObj::AddList(box, id);
        box->Create2D(BattleSlot::kHero);  // any sheet with motions
        box->SetParam(&m_box);
        return box;
    }

    // A touch at design point (x, y) in this frame.
    void Touch(int phase, float x, float y) {
        const PVRTVec2 engine(x, 720.0f - y);
        m_systems->m_pXSystemDevice->Set(phase, engine, engine);
    }

    // A tap in the middle of the screen, taken by the next frame.
    void Tap() { Touch(XTouchControl::ID_TOUCH_BEGAN, 800, 400); }

    // One world frame, then the frame's end as the view and the HUD do it:
    // the touches are dropped and the tap is cleared.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Frame();
            m_systems->m_pXSystemDevice->Release();
            hud().m_XControlState.m_bTap = 0;
        }
    }

    void Hold(int button) { hud().m_XControlState.m_XButton[button].m_bPress = 1; }
    void ReleaseAll() { hud().m_XControlState.Clear(); }

    CXStageManager& stage() { return *m_systems->m_pXStageManager; }

    // Takes the hero away between the rows of a table. Removing the player's
    // hero is its end (the stage is lost and the camera turns to the dead
    // hero's anchor), so the next row gets a fresh stage and no camera target.
    void RemoveHero(CXPlayer* hero) {
        hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Step();
        stage() = CXStageManager();
        camera().m_pXTarget = nullptr;
    }

    XStatePlayer m_hero, m_enemy, m_box;
};

}  // namespace playertest
