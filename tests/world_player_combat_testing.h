#pragma once

// Shared set-up of the combat tests: the effect fixture's world plus the
// stage manager, one state record with a first attack, and heroes and
// enemies whose sheets carry an attack box in every frame.

#include <memory>
#include <string>
#include <vector>

#include "app/CXMusic.h"
#include "data/CXStateLoader.h"
#include "world/CXShoot.h"
#include "world/CXStageManager.h"
#include "world_fx_testing.h"

namespace combattest {

constexpr int kEnemy = 12;  // an ordinary enemy (sheet slot 15)
constexpr int kHeroSlot = BattleSlot::kHero;

constexpr int kMotions = 17;  // every character motion, 0 to 16

class CombatFixture : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_systems->Create(SystemsSlot::StageManager);
        m_record.iID = 1;
        m_record.fHP = 5.0f;
        m_record.fSpeed = 8.0f;
        m_record.Attack = 1;
        m_record.pXAttack = std::make_unique<XStateAttack[]>(1);
        m_record.pXAttack[0].fAP = 2.0f;
        for (int slot : {BattleSlot::kFxCommon, BattleSlot::kFxSparkle, 188, 190, 192, 195, 196, 197}) AddFullSheet(slot);
    }

    // A sheet in `slot` with every motion, four frames each at one tick a frame.
    _tVXSPRITE* AddFullSheet(int slot) {
        CXSprite& sprites = *m_systems->m_pXSprite;
        sprites.AppendSDF(&m_bitmap, "", slot);
        _tVXSPRITE* sheet = nullptr;
        for (int i = 0; i < sprites.m_nSprite; ++i)
            if (sprites.m_pSprite[i].m_iID == slot) sheet = &sprites.m_pSprite[i];
        if (!sheet) return nullptr;
        sheet->m_bLoaded = 1;
        sheet->m_nAni = kMotions;
        sheet->m_pAni = new _tVXSPRITEANI[kMotions];
        for (int m = 0; m < kMotions; ++m) {
            sheet->m_pAni[m].m_nFrameCount = 4;
            sheet->m_pAni[m].m_iFrameDelay = 1;
            sheet->m_pAni[m].m_pFrame = new _tVXSPRITEFRAME[4];
        }
        sprites.m_ppAppend[slot] = sheet;
        return sheet;
    }

    // A sheet with every motion; each frame's attack box is (left, top) to
    // (right, bottom) at scale 1.
    void AddCharacterSheet(int slot, int left, int top, int right, int bottom) {
        _tVXSPRITE* sheet = AddFullSheet(slot);
        ASSERT_NE(sheet, nullptr);
        for (int m = 0; m < sheet->m_nAni; ++m) {
            for (int f = 0; f < sheet->m_pAni[m].m_nFrameCount; ++f) {
                _tVXSPRITEFRAME& frame = sheet->m_pAni[m].m_pFrame[f];
                frame.m_iBoxLeft = left;
                frame.m_iBoxTop = top;
                frame.m_iBoxRight = right;
                frame.m_iBoxBottom = bottom;
            }
        }
    }

    // A character of object id `id` in `list` with the state record, drawn
    // from `slot` (no sprite when the slot is empty), scale 1.
    CXPlayer* Character(int id, int list, PVRTVec3 pos, int slot, float hp = 5.0f) {
        CXPlayer* c = AddCharacter(id, list, pos);
        c->SetParam(&m_record);
        c->m_fHP = c->m_fMaxHP = hp;
        c->m_vScale = PVRTVec3(1, 1, 1);
        c->Create2D(slot);
        c->SetMotion(0);
        return c;
    }

    // The player's hero, followed by the camera.
    CXPlayer* Hero(int id, PVRTVec3 pos, float hp = 5.0f) {
        CXPlayer* hero = Character(id, CXObjManager::ID_LIST_HERO, pos, BattleSlot::kHero + id - 1, hp);
        hero->m_bPlayer = 1;
        camera().m_pXTarget = hero;
        return hero;
    }

    CXPlayer* Enemy(int id, PVRTVec3 pos, float hp = 5.0f) {
        return Character(id, CXObjManager::ID_LIST_ENEMY, pos, id + 3, hp);
    }

    // How often sound `id` was played.
    int Played(int id) const {
        int n = 0;
        for (const std::string& path : Sounds()) n += path == CXMusic::WaveName(id) + ".wav";
        return n;
    }
    int HurtSounds() const { return Played(32) + Played(33) + Played(34); }

    template <typename T>
    std::vector<T*> ListOf(int list) {
        std::vector<T*> found;
        for (CXObj* obj : manager().m_listXObj[list])
            if (auto* t = dynamic_cast<T*>(obj)) found.push_back(t);
        return found;
    }

    CXStageManager& stage() { return *m_systems->m_pXStageManager; }

    XStatePlayer m_record;
};

}  // namespace combattest
