// A stage map, read and built into the world through the registry as a
// battle does: the packaged state tables and settings, dummy sprite
// definitions in every slot, then one update pass of the object manager
// over what the map made, and the release of all of it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "data/CXMapLoader.h"
#include "fuzz_support.h"
#include "registry/CXSlots.h"
#include "render/CXSprite.h"
#include "world/CXObjManager.h"
#include "world/CXSpriteSlots.h"

namespace {

constexpr int kSpriteSlots = 220;
constexpr int kTileSheetWidth = 540;  // pixels: ten 54-pixel tiles a row

class World {
public:
    World() {
        fuzz::QuietLog();
        auto files = std::make_unique<fuzz::MemoryFiles>(fuzz::ScratchFolder());
        for (const char* name : {"state_global.txt", "state_player.txt", "state_enemy.txt", "state_object.txt",
                                 "state_pet.txt", "state_stage.txt"}) {
            std::ifstream in(std::string(RUMBOLAX_FUZZ_DATA_DIR) + "/" + name, std::ios::binary);
            files->files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        pf::Director::get().services().files = std::move(files);
        m_games.Create(GamesSlot::GameServer);
        using enum SystemsSlot;
        for (SystemsSlot slot : {Files, Sprite, GlobalSettings, States, Camera, ObjManager, StageManager, MapLoader})
            m_systems.Create(slot);
        FillSprites();
    }

    void Build(const std::string& text) {
        CXMapLoader& map = *m_systems.m_pXMapLoader;
        CXObjManager& objects = *m_systems.m_pXObjManager;
        map.LoadData(text);
        objects.Initialize();
        map.SetMap();
        objects.OnTransform();
        objects.OBM_MessageProc();
        objects.Release();
        map.ReleaseObj();
    }

private:
    void FillSprites() {
        CXSprite& sprites = *m_systems.m_pXSprite;
        m_texture.width = m_texture.height = 64;
        m_bitmap.m_pTexture = &m_texture;
        m_sheetTexture.width = kTileSheetWidth;
        m_sheetTexture.height = 270;
        m_sheet.m_pTexture = &m_sheetTexture;
        for (int id = 0; id < kSpriteSlots; ++id)
            sprites.AppendSDF(id == BattleSlot::kTiles ? &m_sheet : &m_bitmap, "", id);
        sprites.MakeAppendSdf(kSpriteSlots);
    }

    // Declared first, so they outlive the registries that point at them.
    pf::Texture m_texture, m_sheetTexture;
    _MyBitmap m_bitmap, m_sheet;
    CXSystemsGames m_games;
    CXSystems m_systems;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World();  // lives to the end: the registry is process-wide
    world->Build(fuzz::Text(data, size));
    return 0;
}
