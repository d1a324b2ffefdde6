#include "app/CXViewShop.h"


#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "host/CXGameInBuy.h"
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
constexpr int kShopSlotCount = 21;

}  // namespace

void CXViewShop::Initialize() {
    if (CXGameInBuy* buy = CXGameInBuy::ms_pSingleton) buy->OnVisibleAdView(1);
    CXViewEntry::Initialize();
    BuildSystems({1, 0, 2, 3, 5, 6, 8, 10});
}

void CXViewShop::Release() {
    ReleaseSystems();
}

void CXViewShop::OnLoading() {
    OnLoadingBehindScreen();
}

void CXViewShop::OnLoadParams() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderShopUI->SetView(this);
    systems->m_pXRenderTestUI->SetView(this);
    CXSystemsGames::ms_pSingleton->m_pXFileIO->LoadOptionAndApplyVolume();
}

bool CXViewShop::OnLoadTexture() {
    CXSprite* sprite = CXSystems::ms_pSingleton->m_pXSprite;
    for (const SpriteFile& file : kShopSprites) sprite->Load(file.name, file.slot, nullptr);
    sprite->MakeAppendSdf(kShopSlotCount);
    return true;
}

void CXViewShop::OnTransform() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderShopUI->OnTransform();
    systems->m_pXRenderTestUI->OnTransform();
}

void CXViewShop::OnRender2D() {
    CXSystems* systems = CXSystems::ms_pSingleton;
    systems->m_pXRenderShopUI->OnRender2D();
    systems->m_pXRenderTestUI->OnRender2D();
}
