/*
 * Runs the title screen on the title UI and the test UI, updating and drawing them in that order
 * each frame. Initialize builds the registry without the States slot that the shop view asks for.
 * OnLoadParams hands both UIs this view and applies the saved options.
 */
#include "app/CXViewTitle.h"

#include "host/CXGameInBuy.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderTestUI.h"
#include "ui/CXRenderTitleUI.h"

void CXViewTitle::Initialize() {
    CXViewEntry::Initialize();
    using enum SystemsSlot;
    BuildSystems({Device, Files, Sprite, Music, GlobalSettings, TitleUI, TestUI});
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(0);
}

void CXViewTitle::Release() {
    ReleaseSystems();
}

void CXViewTitle::OnLoadParams() {
    doors::TitleUI()->SetView(this);
    doors::TestUI()->SetView(this);
    doors::FileIO()->LoadOptionAndApplyVolume();
}

bool CXViewTitle::OnLoadTexture() {
    CXSprite* sprite = doors::Sprite();
    // Listed out of slot order; the number decides the place, so ui_shopmain03 sits in slot 1 and
    // ui_popup01 in slot 2.
    sprite->LoadAll({{"ui_title01", 0}, {"ui_popup01", 2}, {"ui_shopmain03", 1}, {"player01", 3}, {"player02", 4}});
    sprite->MakeAppendSdf(6);
    return true;
}

void CXViewTitle::OnTransform() {
    doors::TitleUI()->OnTransform();
    doors::TestUI()->OnTransform();
}

void CXViewTitle::OnRender2D() {
    doors::TitleUI()->OnRender2D();
    doors::TestUI()->OnRender2D();
}
