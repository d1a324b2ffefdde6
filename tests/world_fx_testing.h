#pragma once

// Shared set-up of the effect and item tests: a battle registry with the
// sprite slots, music, HUD, camera and object manager; the long-lived
// registry with the game server and the save files (whose options switch
// sounds on); recording audio; sprite sheets built in memory; characters
// placed by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/services/Recording.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "ui/CXRenderUI.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXSpriteSlots.h"
#include "world/CXIDObject.h"
#include "world/CXItem.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"

namespace fxtest {

// One animation of a sheet: frame count and the frame delay of its table.
struct Anim {
    int frames;
    int delay;
};

class WorldFixture : public ::testing::Test {
protected:
    static constexpr int kSlotCount = 220;  // every sprite slot of a battle

    void SetUp() override {
        auto audio = std::make_unique<pf::RecordingAudio>();
        m_audio = audio.get();
        pf::Director::get().services().audio = std::move(audio);
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::FileIO);  // the options switch the sounds on
        m_systems = new CXSystems();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Sprite, Music, BattleUI, Camera, ObjManager}) m_systems->Create(slot);
        CXSprite& sprites = *m_systems->m_pXSprite;
        sprites.m_ppAppend = new _tVXSPRITE*[kSlotCount]();
        sprites.m_nAppend = kSlotCount;
    }

    void TearDown() override {
        delete m_systems;
        delete m_games;
        pf::Director::get().reset();
    }

    // A sprite sheet in `slot` whose animations have these frame counts and
    // delays (frames without modules: drawing them is a no-op).
    void AddSheet(int slot, std::initializer_list<Anim> anims) {
        CXSprite& sprites = *m_systems->m_pXSprite;
        sprites.AppendSDF(&m_bitmap, "", slot);
        _tVXSPRITE* sheet = nullptr;
        for (int i = 0; i < sprites.m_nSprite; ++i)
            if (sprites.m_pSprite[i].m_iID == slot) sheet = &sprites.m_pSprite[i];
        ASSERT_NE(sheet, nullptr);
        sheet->m_bLoaded = 1;
        sheet->m_nAni = static_cast<int>(anims.size());
        sheet->m_pAni = new _tVXSPRITEANI[anims.size()];
        int a = 0;
        for (const Anim& anim : anims) {
            sheet->m_pAni[a].m_nFrameCount = anim.frames;
            sheet->m_pAni[a].m_iFrameDelay = anim.delay;
            sheet->m_pAni[a].m_pFrame = new _tVXSPRITEFRAME[anim.frames];
            ++a;
        }
        sprites.m_ppAppend[slot] = sheet;
    }

    // A character placed by hand in `list` (10 heroes and pets, 9 enemies).
    CXPlayer* AddCharacter(int id, int list, PVRTVec3 pos, PVRTVec3 size = PVRTVec3(70, 130, 0)) {
        auto* c = new CXPlayer();
        c->m_iListType = list;
        c->m_vPos = pos;
        c->m_vSize = size;
        CXCreateObj::AddList(c, id);
        return c;
    }

    // One world frame: update, drawing, end-of-frame checks and deletions.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            manager().OnTransform();
            manager().OnRender2D();
            manager().OBM_MessageProc();
        }
    }

    // Whether `obj` is still owned by the manager (compares addresses only).
    bool Alive(const CXObj* obj) const {
        for (const auto& list : m_systems->m_pXObjManager->m_listXObj)
            if (std::find(list.begin(), list.end(), obj) != list.end()) return true;
        return false;
    }

    // The effects of `list` drawn from sprite slot `slot`.
    std::vector<CXFx*> FxOf(int list, int slot) const {
        std::vector<CXFx*> found;
        for (CXObj* obj : m_systems->m_pXObjManager->m_listXObj[list]) {
            auto* fx = dynamic_cast<CXFx*>(obj);
            if (fx && fx->m_pVXSprite && fx->m_pVXSprite->m_iID == slot) found.push_back(fx);
        }
        return found;
    }

    // Sound files played so far.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> paths;
        for (const pf::AudioCall& call : m_audio->callsOf(pf::AudioCall::PlayEffect)) paths.push_back(call.path);
        return paths;
    }

    CXObjManager& manager() { return *m_systems->m_pXObjManager; }
    CXRenderCamera& camera() { return *m_systems->m_pXRenderCamera; }
    CXRenderUI& hud() { return *m_systems->m_pXRenderUI; }
    CXGameServer& server() { return *m_games->m_pXGameServer; }

    pf::RecordingAudio* m_audio = nullptr;
    CXSystemsGames* m_games = nullptr;
    CXSystems* m_systems = nullptr;
    _MyBitmap m_bitmap;  // stands in for the sheets' texture, which none of them has
};

}  // namespace fxtest
