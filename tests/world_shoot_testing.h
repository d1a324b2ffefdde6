#pragma once

// Shared set-up of the shot tests: the effect tests' world (registry,
// sprites, music, camera, object manager) plus a stage map for tiles,
// characters and boxes that record the messages they get, and sprite sheets
// with any number of motions and an attack box on their frames.

#include <utility>
#include <vector>

#include "app/CXMusic.h"
#include "data/CXMapLoader.h"
#include "world/CXBox.h"
#include "world/CXMapTile.h"
#include "world/CXShoot.h"
#include "world_fx_testing.h"

namespace shottest {

using fxtest::Anim;

// A received message and who sent it.
using XGot = std::pair<int, const CXObj*>;

// A character that records the messages it gets, then reacts as any character.
class Target : public CXPlayer {
public:
    void OnSendMessage(int msg, CXObj* sender) override {
        got.emplace_back(msg, sender);
        CXPlayer::OnSendMessage(msg, sender);
    }
    int Hits() const {
        int n = 0;
        for (const XGot& g : got) n += g.first == ID_MSG_ATTACK;
        return n;
    }
    std::vector<XGot> got;
};

// A box that records the messages it gets, then reacts as any box.
class RecordingBox : public CXBox {
public:
    void OnSendMessage(int msg, CXObj* sender) override {
        got.emplace_back(msg, sender);
        CXBox::OnSendMessage(msg, sender);
    }
    std::vector<XGot> got;
};

class ShotFixture : public fxtest::WorldFixture {
protected:
    static constexpr float kCell = 54.0f;
    static constexpr float kTargetHP = 1000.0f;

    void SetUp() override {
        WorldFixture::SetUp();
        m_systems->Create(SystemsSlot::MapLoader);
    }

    // A sheet whose motions 0 .. n - 1 all play `anim`, or `special` at motion `at`.
    _tVXSPRITE* AddMotions(int slot, int count, Anim anim, int at = -1, Anim special = {1, 1}) {
        CXSprite& sprites = *m_systems->m_pXSprite;
        sprites.AppendSDF(&m_bitmap, "", slot);
        _tVXSPRITE* sheet = nullptr;
        for (int i = 0; i < sprites.m_nSprite; ++i)
            if (sprites.m_pSprite[i].m_iID == slot) sheet = &sprites.m_pSprite[i];
        if (!sheet) return nullptr;
        sheet->m_bLoaded = 1;
        sheet->m_nAni = count;
        sheet->m_pAni = new _tVXSPRITEANI[static_cast<size_t>(count)];
        for (int a = 0; a < count; ++a) {
            const Anim use = a == at ? special : anim;
            sheet->m_pAni[a].m_nFrameCount = use.frames;
            sheet->m_pAni[a].m_iFrameDelay = use.delay;
            sheet->m_pAni[a].m_pFrame = new _tVXSPRITEFRAME[static_cast<size_t>(use.frames)];
        }
        sprites.m_ppAppend[slot] = sheet;
        return sheet;
    }

    // Every frame of `motion` gets the attack box (left, top, right, bottom).
    static void SetBox(_tVXSPRITE* sheet, int motion, int l, int t, int r, int b) {
        _tVXSPRITEANI& ani = sheet->m_pAni[motion];
        for (int f = 0; f < ani.m_nFrameCount; ++f) {
            ani.m_pFrame[f].m_iBoxLeft = l;
            ani.m_pFrame[f].m_iBoxTop = t;
            ani.m_pFrame[f].m_iBoxRight = r;
            ani.m_pFrame[f].m_iBoxBottom = b;
        }
    }

    // A shot of object id `id` made by the factory, at `pos` with `velocity`.
    CXShoot* Shoot(int id, PVRTVec3 pos, PVRTVec3 velocity = PVRTVec3()) {
        auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(id));
        EXPECT_NE(shot, nullptr) << id;
        if (!shot) return nullptr;
        shot->m_vPos = pos;
        shot->m_vVelocity = velocity;
        return shot;
    }

    Target* AddTarget(int list, PVRTVec3 pos, PVRTVec3 size = PVRTVec3(70, 130, 0)) {
        auto* t = new Target();
        t->m_iListType = list;
        t->m_vPos = pos;
        t->m_vSize = size;
        // Sturdy enough that the hits a test counts never kill it.
        t->m_fHP = t->m_fMaxHP = kTargetHP;
        CXCreateObj::AddList(t, list == CXObjManager::ID_LIST_ENEMY ? CXIDObject::ID_ENEMY01 : CXIDObject::ID_PLAYER01);
        return t;
    }

    RecordingBox* AddBox(int id, PVRTVec3 pos, PVRTVec3 size) {
        auto* box = new RecordingBox();
        box->m_iListType = CXObjManager::ID_LIST_BOX3;
        box->m_vPos = pos;
        box->m_vSize = size;
        CXCreateObj::AddList(box, id);
        return box;
    }

    // A map of rows x cols empty cells.
    void MakeMap(int rows, int cols) {
        CXMapLoader& map = *m_systems->m_pXMapLoader;
        map.m_iRowCount = rows;
        map.m_iColCount = cols;
        map.InitObj();
    }

    // A tile of `kind` in grid 0 at (row, col), owned by the manager.
    CXMapTile* PlaceTile(int row, int col, int kind) {
        auto* tile = new CXMapTile();
        tile->m_vPos = PVRTVec3(col * kCell, row * kCell, 0);
        tile->m_vSize = PVRTVec3(kCell, kCell, 0);
        tile->m_iTileKind = kind;
        tile->m_iListType = CXObjManager::ID_LIST_TILE0;
        tile->m_iID = CXIDObject::ID_MAPTILE;
        manager().m_listXObj[CXObjManager::ID_LIST_TILE0].push_back(tile);
        m_systems->m_pXMapLoader->m_pObj[0][static_cast<size_t>(row)][static_cast<size_t>(col)] = tile;
        return tile;
    }

    // The objects of `list` made under object id `id`.
    std::vector<CXObj*> OfId(int list, int id) const {
        std::vector<CXObj*> found;
        for (CXObj* obj : m_systems->m_pXObjManager->m_listXObj[list])
            if (obj->m_iID == id) found.push_back(obj);
        return found;
    }

    static std::string Wave(int id) { return CXMusic::WaveName(id) + ".wav"; }
};

}  // namespace shottest
