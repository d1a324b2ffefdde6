#include "ui/CXViewBattle.h"

#include <cstdio>
#include <string>

#include "data/CXMapLoader.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "render/CXSpriteManager.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderTestUI.h"
#include "ui/CXRenderUI.h"
#include "world/CXCreateObj.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXSpriteSlots.h"
#include "world/CXStageManager.h"

namespace {

// A sprite file and the slot it is loaded into. `kept` names the slot of the
// shared sprite manager that keeps its texture across battles, or -1.
struct SpriteFile {
    const char* name;
    int slot;
    int kept = -1;
};

// The shared sprite manager's sheets.
constexpr int kButtons = CXSpriteManager::ID_SHEET_BUTTONS, kHud = CXSpriteManager::ID_SHEET_HUD;
constexpr int kGaugeHp = CXSpriteManager::ID_SHEET_GAUGE_HP, kPortrait = CXSpriteManager::ID_SHEET_PORTRAIT;
constexpr const auto& kSheets = CXSpriteManager::kSheets;

// Effects, shots and interface sheets, in loading order, after the hero, the
// pet and the zone's pictures.
constexpr SpriteFile kBattleSprites[] = {
    {"fx_hit01", 178},        {"fx_target01", 179},     {"fx_target02", 180},   {"fx_target03", 181},
    {"fx_target04", 182},     {"fx_target05", 183},     {"fx_attack01", 186},   {"fx_attack02", 187},
    {"fx_attack03", 188},     {"fx_base01", 184},       {"fx_base02", 185},     {"fx_boom01", 189},
    {"fx_boom02", 190},       {"fx_boom03", 191},       {"fx_boom04", 192},     {"fx_gold01", 193},
    {"shoot_player01", 195},  {"shoot_player02", 196},  {"shoot_player03", 197}, {"ui_game01", 208},
    {kSheets[kGaugeHp], 209, kGaugeHp}, {kSheets[kPortrait], 210, kPortrait}, {"fx_arrowgo", 194},
    {kSheets[kButtons], 205, kButtons}, {kSheets[kHud], 206, kHud},           {"ui_combo", 207},
    {"ui_button_pause", 211},           {"ui_game_result", 215},              {"ui_popup01", 216},
    {"ui_item_font", 217},
};

// The items, after the stage's own sprites.
constexpr SpriteFile kItemSprites[] = {
    {"ui_item01", 198},           {"ui_item02", 199},           {"ui_item_effective01", 200},
    {"ui_item_effective02", 201}, {"ui_item_effective03", 202}, {"ui_item_effective04", 203},
    {"ui_item_effective05", 204},
};

// The background bands: 20 pictures of 2048 units side by side, the far one
// (id 234, the zone's second picture) above the near one (id 233).
constexpr int kBandPictures = 20;
constexpr float kBandStep = 2048.0f;
struct Band {
    int id;
    float y;
};
constexpr Band kBands[] = {{234, 744.0f}, {233, 1284.0f}};

// Spawner and item codes of the map's blocks.
constexpr int kCodeBox = 500;
constexpr int kCodeHero = 1000;
constexpr int kCodeEnd = 1500;
constexpr int kItemEffective = 500;
constexpr int kItemBoxObject = 1000;

std::string numbered(const char* stem, int n) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%02d", stem, n);
    return buffer;
}

// A log line made now and written when its place in the load comes.
std::string line(const char* format, const std::string& text) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, text.c_str());
    return buffer;
}

std::string line(const char* format, int n) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

void addMapSprite(std::vector<XSpriteFile>& files, const std::string& name, int slot) {
    files.push_back({name, slot, nullptr, line("CXViewBattle::OnLoadTexture: %s \n", name)});
}

}  // namespace

void CXViewBattle::Initialize() {
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(1);
    CXViewEntry::Initialize();
    // The map is read after the state tables; the object and stage managers exist before the HUD.
    using enum SystemsSlot;
    BuildSystems({Device, Files, Sprite, Music, GlobalSettings, States, MapLoader, Camera, ObjManager, StageManager,
                  BattleUI, TestUI});
}

void CXViewBattle::Release() {
    CXViewEntry::Release();
    ReleaseSystems();
}

void CXViewBattle::OnLoading() {
    OnLoadingBehindScreen();
}

void CXViewBattle::OnLoadParams() {
    doors::BattleUI()->SetView(this);
    doors::TestUI()->SetView(this);
    doors::StageManager()->SetParams();
    doors::FileIO()->LoadOptionAndApplyVolume();
}

bool CXViewBattle::OnLoadTexture() {
    const CXGameServer* server = doors::GameServer();
    const int hero = server ? server->m_XUserInfo.m_iMyCharacter : 0;
    const int pet = server ? server->m_XUserInfo.m_iMyPet : 0;
    const int zone = server ? server->m_iStage / ID_STAGES_PER_ZONE : 0;

    // A choice outside the catalogue (a damaged save) would land in another
    // object's slot, or below slot 0 where nothing frees it: load nothing for it.
    std::vector<XSpriteFile> files;
    if (hero >= 0 && hero < ID_HERO_COUNT)
        files.push_back({numbered("player", hero + 1), BattleSlot::kHero + hero});
    else
        files.push_back(XSpriteFile::Note(line("Error CXViewBattle::OnLoadTexture: hero %d out of range", hero)));
    files.push_back(XSpriteFile::Note(line("Pet Loading: %d \n", pet)));
    if (pet >= 0 && pet < ID_PET_COUNT)
        files.push_back({numbered("pet", pet + 1), BattleSlot::kPet + pet});
    else
        files.push_back(XSpriteFile::Note(line("Error CXViewBattle::OnLoadTexture: pet %d out of range", pet)));
    files.push_back({numbered("backgnd", zone + 1) + "_01", BattleSlot::kBandNear});
    files.push_back({numbered("backgnd", zone + 1) + "_02", BattleSlot::kBandFar});
    files.push_back({numbered("tile_stage", zone + 1), BattleSlot::kTiles});

    CXSpriteManager* kept = nullptr;
    if (CXSystemInitial* shared = doors::SystemInitial()) kept = shared->m_pSpriteManager;
    for (const SpriteFile& file : kBattleSprites) {
        // Loaded once per run: the kept texture is reused and kept again.
        _MyBitmap** bitmap = file.kept >= 0 && kept ? &kept->m_pMyBitmap[file.kept] : nullptr;
        files.push_back({file.name, file.slot, bitmap});
    }
    OnLoadTexureMap(files);
    for (const SpriteFile& file : kItemSprites) files.push_back({file.name, file.slot});

    CXSprite* sprite = doors::Sprite();
    sprite->LoadAll(files);
    sprite->MakeAppendSdf(BattleSlot::kCount);
    return true;
}

void CXViewBattle::OnLoadTexureMap(std::vector<XSpriteFile>& files) {
    CXMapLoader* map = doors::MapLoader();
    for (const auto& layer : map->m_pBlockAtt) {
        // Rows from the bottom up, each from the left, as the stage is built.
        for (auto row = layer.rbegin(); row != layer.rend(); ++row) {
            for (const int v : *row) {
                if (v <= 0 || v >= static_cast<int>(map->m_pXMapBlock.size())) continue;
                const XMapBlock& block = map->m_pXMapBlock[static_cast<size_t>(v)];
                if (block.iAtt != 0) continue;
                const int c = block.iObject, i = block.iItem;
                if (c >= 1 && c < kCodeBox) {
                    addMapSprite(files, numbered("enemy", c), BattleSlot::kEnemy + c);
                } else if (c >= kCodeBox && c < kCodeHero) {
                    addMapSprite(files, numbered("box", c - kCodeBox), BattleSlot::kBox + (c - kCodeBox));
                } else if (c >= kCodeHero && c < kCodeEnd) {
                    // the hero's sprite is loaded already
                    files.push_back(XSpriteFile::Note(line("c_iPlayerID !!!! %d \n", c)));
                } else if (c == 0 && i >= 1 && i < kItemEffective) {
                    addMapSprite(files, numbered("ui_item", 1), BattleSlot::kCoin);
                } else if (c == 0 && i >= kItemEffective && i < kItemBoxObject) {
                    addMapSprite(files, numbered("ui_item_effective", i - kItemEffective),
                                 BattleSlot::kEffective + (i - kItemEffective));
                } else if (c == 0 && i >= kItemBoxObject && i < kCodeEnd) {
                    addMapSprite(files, numbered("boxobj", i - kItemBoxObject),
                                 BattleSlot::kBoxObject + (i - kItemBoxObject));
                }
            }
        }
    }
}

bool CXViewBattle::OnLoadObjects() {
    doors::MapLoader()->SetMap();
    for (const Band& band : kBands) {
        for (int n = 0; n < kBandPictures; ++n) {
            CXObj* picture = CXCreateObj::Set(band.id);
            if (!picture) continue;
            picture->m_vPos = PVRTVec3(n * kBandStep, band.y, 0.0f);
            picture->m_vScale = PVRTVec3(1.0f, 1.0f, 0.0f);
        }
    }
    return true;
}

void CXViewBattle::OnRunning() {
    CXRenderUI* hud = doors::BattleUI();
    hud->OnMovePopUpPause();  // the pause menu's step
    hud->OnDrawPopUpPause();  // and its drawing
    if (!hud->m_bPause) {
        CXViewEntry::OnRunning();
        return;
    }
    // Paused: the world, the camera, the stage flow and the HUD stand still,
    // and without OnState no fade runs and no view switch happens.
    doors::TestUI()->OnTransform();
    doors::TestUI()->OnRender2D();
    ++m_nTick;
}

void CXViewBattle::OnTransform() {
    doors::StageManager()->OnTransform();  // clear, restart, weather
    doors::Camera()->OnTransform();        // follows the hero
    doors::ObjManager()->OnTransform();    // the world's update pass
    doors::BattleUI()->OnTransform();      // the HUD's logic
    doors::TestUI()->OnTransform();
}

void CXViewBattle::OnRender2D() {
    doors::ObjManager()->OnRender2D();       // the world in depth order
    doors::BattleUI()->OnRender2D();         // the HUD over it
    doors::TestUI()->OnRender2D();
    doors::ObjManager()->OBM_MessageProc();  // end-of-frame checks and deletions
}
