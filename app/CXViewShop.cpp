/*
 * Runs the shop screen by passing each frame's update and drawing to the shop UI and then the test
 * UI. Initialize must come first, since it creates the systems that loading and the frame methods
 * fetch through doors without null checks. OnLoadParams then gives both UIs this view, and
 * OnLoadTexture fills the sprite slots.
 */
#include "app/CXViewShop.h"

#include <vector>

#include "host/CXGameInBuy.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTestUI.h"

namespace {

struct SpriteFile {
    int slot;
    const char* name;
};

// Slots 7, 11 and 18 stay empty.
constexpr SpriteFile kShopSprites[] = {
    {0, "ui_shopmain01"},  {1, "ui_shopmain02"},    {2, "ui_shopmain03"}, {3, "ui_shopmain04"},
    {4, "ui_shopmain05"},  {5, "ui_shopmain06"},    {6, "ui_shop_back"},  {17, "ui_shop_test"},
    {8, "player01"},       {9, "player02"},         {10, "player03"},     {12, "ui_game01"},
    {13, "ui_ranking_face01"}, {14, "ui_shoppet"},  {15, "ui_popup01"},   {19, "ui_mission1"},
    {20, "ui_mission2"},   {16, "ui_scene_back01"},
};
// One more than the highest slot, 20, not the number of files: 18 files plus the three empty slots
// make 21.
constexpr int kShopSlotCount = 21;

}  // namespace

void CXViewShop::Initialize() {
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(1);
    CXViewEntry::Initialize();
    using enum SystemsSlot;
    BuildSystems({Device, Files, Sprite, Music, GlobalSettings, States, ShopUI, TestUI});
}

void CXViewShop::Release() {
    // Comes before ReleaseSystems, which takes down the registry that holds the shop UI.
    if (CXRenderShopUI* shop = doors::ShopUI()) shop->Release();
    ReleaseSystems();
}

void CXViewShop::OnLoading() {
    OnLoadingBehindScreen();
}

void CXViewShop::OnLoadParams() {
    doors::ShopUI()->SetView(this);
    doors::TestUI()->SetView(this);
    doors::FileIO()->LoadOptionAndApplyVolume();
}

bool CXViewShop::OnLoadTexture() {
    CXSprite* sprite = doors::Sprite();
    std::vector<XSpriteFile> files;
    // XSpriteFile takes the name first, so the two fields swap places here.
    for (const SpriteFile& file : kShopSprites) files.push_back({file.name, file.slot});
    sprite->LoadAll(files);
    sprite->MakeAppendSdf(kShopSlotCount);
    return true;
}

void CXViewShop::OnTransform() {
    doors::ShopUI()->OnTransform();
    doors::TestUI()->OnTransform();
}

void CXViewShop::OnRender2D() {
    doors::ShopUI()->OnRender2D();
    doors::TestUI()->OnRender2D();
}
