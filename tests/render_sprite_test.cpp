/*
 * Checks how CXSprite turns loaded ids into a slot table and when the textures behind its bitmaps
 * are released. Load registers a bitmap with CXTextureLoader and adds a definition, MakeAppendSdf
 * then maps ids to slots, and GetAppendSDF reads them. The lifetime tests put a CXSprite in an
 * inner scope, so that its destructor plays the end of a screen, and then look at which keys the
 * texture cache was asked to remove. Expected log lines are compared as whole lists, so an extra
 * message fails a test too.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/CXSprite.h"
#include "render/CXSpriteManager.h"
#include "render/CXTextureLoader.h"
#include "render_support.h"

namespace {

using rtest::SdfAnimation;
using rtest::SdfFrame;
using rtest::SdfModule;

// A screen's sprite table over textures that need no GL.
class SpriteSlots : public ::testing::Test {
protected:
    // The raw pointers are kept for inspection while m_services takes ownership. They are declared
    // before it, so they are already set when the unique_ptrs wrap them.
    SpriteSlots()
        : m_files(new rtest::MemoryFiles()),
          m_textures(new rtest::FakeTextures()),
          m_services(std::unique_ptr<pf::FileSystem>(m_files), std::unique_ptr<pf::TextureCache>(m_textures)) {}
    // The loader's static list outlives a test. It is emptied here because the body of a
    // destructor runs before m_services takes the texture cache away.
    ~SpriteSlots() override { CXTextureLoader::Release(); }

    void AddSdf(const std::string& name) {
        SdfFrame f;
        f.modules = {SdfModule{0, 0, 8, 8}};
        m_files->files[name + ".sdf"] = rtest::SdfWriter::Build({SdfAnimation{{f}, 0}});
    }

    rtest::MemoryFiles* m_files;
    rtest::FakeTextures* m_textures;
    rtest::ScopedServices m_services;
    rtest::LogCapture m_log;
};

TEST_F(SpriteSlots, SlotTableNumbersDefinitionsByTheirIds) {
    AddSdf("ui_logo");
    CXSprite sprite;
    _MyBitmap* bitmap = sprite.Load("ui_logo", 0, nullptr);
    ASSERT_NE(bitmap, nullptr);
    sprite.MakeAppendSdf(1);
    _tVXSPRITE* logo = sprite.GetAppendSDF(0);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->m_pBitmap, bitmap);
    EXPECT_EQ(logo->m_bLoaded, 1);
    EXPECT_EQ(logo->m_nAni, 1);
    EXPECT_TRUE(m_log.lines.empty());

    // A table of one has slot 0 only; both ends of the range give null and log a message of their
    // own.
    EXPECT_EQ(sprite.GetAppendSDF(1), nullptr);
    EXPECT_EQ(sprite.GetAppendSDF(-1), nullptr);
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"GetAppendSDF Failed. (Size Over 1) ",
                                                     "GetAppendSDF Failed. (Size Minus) "}));
}

TEST_F(SpriteSlots, IdsNeverLoadedLeaveTheirSlotsEmpty) {
    CXSprite sprite;
    for (int id = 0; id < 21; ++id)
        if (id != 7 && id != 11 && id != 18) sprite.Load("sheet" + std::to_string(id), id, nullptr);
    // Drops whatever the loads logged, leaving the lines of MakeAppendSdf to be compared.
    m_log.lines.clear();
    sprite.MakeAppendSdf(21);
    ASSERT_EQ(sprite.m_nAppend, 21);
    for (int slot = 0; slot < 21; ++slot) {
        SCOPED_TRACE(slot);
        _tVXSPRITE* got = sprite.GetAppendSDF(slot);
        if (slot == 7 || slot == 11 || slot == 18) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->m_iID, slot);
        }
    }
    // One line for each gap, in ascending order. The lookups above add none, so an empty slot is
    // silent while an index outside the table is not.
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"AppendSDFEx Failed. (7) ", "AppendSDFEx Failed. (11) ",
                                                     "AppendSDFEx Failed. (18) "}));
}

TEST_F(SpriteSlots, FailedLoadsAddNothingAndMissingDefinitionsKeepTheTexture) {
    m_textures->missing = {"absent.png"};
    CXSprite sprite;
    EXPECT_EQ(sprite.Load("absent", 0, nullptr), nullptr);
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"Warning: CXTextureLoader::Load", "pBmp is null "}));
    EXPECT_EQ(sprite.m_nSprite, 0);

    // A texture without its ".sdf" is still a definition, drawable as a texture.
    ASSERT_NE(sprite.Load("plain", 1, nullptr), nullptr);
    ASSERT_EQ(sprite.m_nSprite, 1);
    EXPECT_EQ(sprite.m_pSprite[0].m_bLoaded, 0);
    EXPECT_EQ(sprite.m_pSprite[0].m_nAni, 0);
    // With no definition file to read a scale from, the scale is 100, the same value SdfWriter
    // writes by default.
    EXPECT_EQ(sprite.m_pSprite[0].m_iScale, 100);
    EXPECT_NE(sprite.m_pSprite[0].m_pBitmap, nullptr);
}

TEST_F(SpriteSlots, DuplicateIdIsRefusedButItsTextureStaysRegistered) {
    CXSprite sprite;
    sprite.Load("first", 3, nullptr);
    m_log.lines.clear();
    // The result does not reveal the refusal: the caller gets a bitmap although no definition was
    // added. That leaves two registered bitmaps for one definition.
    EXPECT_NE(sprite.Load("second", 3, nullptr), nullptr);
    EXPECT_EQ(m_log.lines, std::vector<std::string>{"=====> The Same Name SDF Model (second)============> "});
    EXPECT_EQ(sprite.m_nSprite, 1);
    EXPECT_EQ(CXTextureLoader::m_vecMyBitmapManager.size(), 2u);
}

TEST_F(SpriteSlots, ScreenEndFreesItsTexturesOnceEvenWhenShared) {
    {
        CXSprite sprite;
        _MyBitmap* a = sprite.Load("shared", 0, nullptr);
        _MyBitmap* b = sprite.Load("shared", 1, nullptr);
        // Two loads of one name give two bitmap records over a single texture, so freeing has to
        // go by the texture's remaining users.
        ASSERT_NE(a, b);
        EXPECT_EQ(a->m_pTexture, b->m_pTexture);  // the engine cache gives one texture
        EXPECT_EQ(CXTextureLoader::m_vecMyBitmapManager.size(), 2u);
        sprite.Load("own", 2, nullptr);
    }
    EXPECT_TRUE(CXTextureLoader::m_vecMyBitmapManager.empty());
    EXPECT_TRUE(m_textures->live.empty());
    // Three bitmaps but two textures: "shared.png" is listed once, and not before its second
    // bitmap is gone as well.
    EXPECT_EQ(m_textures->removed, (std::vector<std::string>{"shared.png", "own.png"}));
}

TEST_F(SpriteSlots, TextureSharedWithALiveBitmapSurvivesItsOtherUser) {
    // A font image (caller-owned) that a screen also loads for itself.
    _MyBitmap* font = CXTextureLoader::Load("ui_font01", -1);
    {
        CXSprite sprite;
        sprite.Load("ui_font01", 0, nullptr);
    }
    // The sprite's own bitmap is gone, but the font's still refers to the texture; freeing that
    // last user below is what removes it.
    EXPECT_TRUE(m_textures->removed.empty());
    EXPECT_EQ(m_textures->live.count("ui_font01.png"), 1u);
    CXTextureLoader::FreeMyBitmap(font);
    EXPECT_EQ(m_textures->removed, std::vector<std::string>{"ui_font01.png"});
}

TEST_F(SpriteSlots, SpriteManagerKeepsItsTexturesAcrossScreens) {
    CXSpriteManager manager;
    _MyBitmap* kept = nullptr;
    {
        CXSprite sprite;
        kept = sprite.Load("game_ui01", 206, nullptr);
        // Being held in the manager's array is what protects the bitmap: neither the end of the
        // screen nor a direct FreeMyBitmap removes its texture.
        manager.m_pMyBitmap[1] = kept;
    }
    EXPECT_TRUE(m_textures->removed.empty());
    CXTextureLoader::FreeMyBitmap(kept);
    EXPECT_TRUE(m_textures->removed.empty());
    {
        // The next screen passes the kept bitmap in and gets it back.
        CXSprite sprite;
        EXPECT_EQ(sprite.Load("game_ui01", 206, kept), kept);
        // Slots are numbered by id, so id 206 needs a table of at least 207.
        sprite.MakeAppendSdf(207);
        EXPECT_EQ(sprite.GetAppendSDF(206)->m_pBitmap, kept);
    }
    EXPECT_TRUE(m_textures->removed.empty());
    // The slot is cleared first; while the manager still lists the bitmap, the free below would
    // have no effect.
    manager.m_pMyBitmap[1] = nullptr;
    CXTextureLoader::FreeMyBitmap(kept);
    EXPECT_EQ(m_textures->removed, std::vector<std::string>{"game_ui01.png"});
}

TEST_F(SpriteSlots, SlotsStayValidWhenMoreDefinitionsArriveLater) {
    AddSdf("a");
    CXSprite sprite;
    sprite.Load("a", 0, nullptr);
    sprite.MakeAppendSdf(1);
    for (int id = 1; id < 8; ++id) sprite.Load("a", id, nullptr);  // the array grows and moves
    _tVXSPRITE* first = sprite.GetAppendSDF(0);
    ASSERT_NE(first, nullptr);
    // The slot must lead to the definition's present place, not to where it lay when the table was
    // built with one definition loaded.
    EXPECT_EQ(first, &sprite.m_pSprite[0]);
    EXPECT_EQ(first->m_pAni[0].m_pFrame[0].m_pModules[0].m_iSrcRight, 8);
}

}  // namespace
