/*
 * Builds the resources every screen shares, frees them again at the end, and draws text and the
 * loading screen with them. Construction names all the images first and prefetches them as one
 * batch, then makes the fonts, loading sprites and kept sheets from those names. DrawLoading draws
 * one of the loading sprites and, for the battle, writes a stage label through DrawString with a
 * bitmap font. The object owns what its pointers refer to.
 */
#include "render/CXSystemInitial.h"

#include <cstdio>
#include <string>
#include <vector>

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "save/CXGameReward.h"
#include "ui/CXRenderDownload.h"
#include "render/CXBlendMode.h"
#include "render/CXRender2D.h"
#include "render/CXRenderFont.h"
#include "render/CXSprite.h"
#include "render/CXSpriteManager.h"
#include "render/CXSystemFont.h"
#include "render/CXTextureLoader.h"
#include "render/XRenderDESC.h"

namespace {

// The game's bitmap fonts: a 26 x 3 grid of 38 x 42 cells, glyph layout of font 1.
constexpr float kGlyphWidth = 38.0f;
constexpr float kGlyphHeight = 42.0f;
constexpr int kGlyphColumns = 26;
constexpr int kGlyphRows = 3;
constexpr const char* kGlyphLayout = "ui_font01";

constexpr int kBattleView = 1;
constexpr int kIndicatorFrame = 1;  // the small corner indicator
constexpr int kPanelFrame = 0;      // the battle's centre panel
const PVRTVec3 kIndicatorPos(1085.0f, 670.0f, 0.0f);
// x = 1280 / 2 + 14, y = ((720 - 65) / 2 + 65 - 50) - 5
const PVRTVec3 kPanelPos(654.0f, 337.5f, 0.0f);
// Stage label "zone - stage" under the panel, bitmap font 4 at 90 percent.
constexpr int kLabelFont = 4;
constexpr float kLabelSize = 90.0f;
constexpr float kLabelY = 402.5f;
constexpr float kLabelZoneX = 600.0f, kLabelDashX = 640.0f, kLabelStageX = 690.0f;
constexpr int kStagesPerZone = 10;
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);

// The buffer holds 31 characters and snprintf cuts off the rest; the longest name made here,
// "ui_loading02", has 12.
std::string numbered(const char* pattern, int i) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

CXRenderFont* makeFont(int number) {
    auto* font = new CXRenderFont();
    font->m_bMixedCase = 1;
    font->m_bDescender = 0;
    // The id -1 keeps the image out of the current screen's register, so the end of a screen does
    // not free it.
    font->Initialize(CXTextureLoader::Load(numbered("ui_font%02d", number), -1), kGlyphWidth, kGlyphHeight,
                     kGlyphColumns, kGlyphRows, 0.0f);
    // Every font shares the glyph layout of font 1 and differs only in its image.
    auto* glyphs = new _tVXSPRITE[1];
    // The font gets the definition only when the layout was read; otherwise the array is released
    // here, as nothing else would own it.
    if (CXTextureLoader::SDF(kGlyphLayout, glyphs, 0)) {
        glyphs->m_pBitmap = font->m_pBitmap;
        glyphs->m_bLoaded = 1;
        font->m_pSprite = glyphs;
    } else {
        CXSprite::ReleaseSDF(glyphs, 1);
    }
    return font;
}

// Never returns null, but its bitmap is null when the image cannot load, which DrawLoading checks
// before drawing. File numbers start at 1 and ids at 0: index 1 reads "ui_loading02".
_tVXSPRITE* makeLoading(int index) {
    const std::string name = numbered("ui_loading%02d", index + 1);
    auto* loading = new _tVXSPRITE[1];
    loading->m_iID = index;
    loading->m_pBitmap = CXTextureLoader::Load(name, -1);
    // SDF writes only the scale and the animations of the entry, so the id and bitmap set above
    // stay.
    if (CXTextureLoader::SDF(name, loading, 0)) loading->m_bLoaded = 1;
    return loading;
}

// Without a game server the stage counts as 0, which the loading label shows as "1 - 1".
int currentStage() {
    const CXGameServer* server = doors::GameServer();
    return server ? server->m_iStage : 0;
}

}  // namespace

CXSystemInitial::CXSystemInitial() {
    m_pSystemFont = new CXSystemFont();
    // Decoded together, and sharing a texture: every screen draws the fonts
    // next to its own sheets, and the battle's HUD its text on the kept sheets.
    std::vector<std::string> images;
    for (int i = 0; i < ID_FONT_MAX; ++i) images.push_back(numbered("ui_font%02d", i + 1));
    for (int i = 0; i < ID_LOADING_MAX; ++i) images.push_back(numbered("ui_loading%02d", i + 1));
    for (const char* sheet : CXSpriteManager::kSheets) images.push_back(sheet);
    // Has to run ahead of the loads below to be of use to them. The list is passed twice because
    // all of these images outlive the screen.
    CXTextureLoader::Prefetch(images, images);
    for (int i = 0; i < ID_FONT_MAX; ++i) m_pFont[i] = makeFont(i + 1);
    for (int i = 0; i < ID_LOADING_MAX; ++i) m_pLoading[i] = makeLoading(i);
    m_pSpriteManager = new CXSpriteManager();
    m_pSpriteManager->LoadSheets();
    m_pRenderDownload = new CXRenderDownload();
    m_pGameReward = new CXGameReward();
}

CXSystemInitial::~CXSystemInitial() {
    delete m_pGameReward;
    m_pGameReward = nullptr;
    // Before the sprite manager: the picture is a texture of its own.
    delete m_pRenderDownload;
    m_pRenderDownload = nullptr;
    delete m_pSpriteManager;
    m_pSpriteManager = nullptr;
    for (_tVXSPRITE*& loading : m_pLoading) {
        if (!loading) continue;
        // The bitmap goes first: ReleaseSDF leaves textures alone and deletes the array that holds
        // the pointer to it. Its null result then clears the slot.
        CXTextureLoader::FreeMyBitmap(loading->m_pBitmap);
        loading = CXSprite::ReleaseSDF(loading, 1);
    }
    for (CXRenderFont*& font : m_pFont) {
        delete font;
        font = nullptr;
    }
    delete m_pSystemFont;
    m_pSystemFont = nullptr;
}

void CXSystemInitial::DrawString(int font, const std::string& text, PVRTVec2 pos, float size, PVRTVec3 colour,
                                 TextHAlignment h, TextVAlignment v, XRenderDESC* desc) {
    if (font == ID_FONT_SYSTEM) {
        m_pSystemFont->DrawString(text, pos, size, colour, h, v, desc);
        return;
    }
    // The system font's -1 has already returned, so this stops numbers below -1 or from 5 up
    // before they index m_pFont.
    if (font < 0 || font >= ID_FONT_MAX) {
        pf::log("Error CXSystemInitial::DrawString font (%d) ", font);
        return;
    }
    CXRenderFont* bitmapFont = m_pFont[font];
    if (colour.x != kWhite.x || colour.y != kWhite.y || colour.z != kWhite.z) {
        bitmapFont->m_iBlend = CXBlendMode::ID_BLEND_TINT;
        bitmapFont->m_vColor = colour;
    }
    // One percentage serves both axes, so glyphs keep their proportions.
    bitmapFont->m_fScaleX = bitmapFont->m_fScaleY = size;
    bitmapFont->DrawString(text.c_str(), pos.x, pos.y, h, v, desc);
}

void CXSystemInitial::DrawLoading(int viewID) {
    _tVXSPRITE* loading = m_pLoading[1];
    // Without its image nothing is drawn, the battle's stage label included.
    if (!loading || !loading->m_pBitmap || !loading->m_pBitmap->m_pTexture) return;
    const PVRTVec3 natural(1.0f, 1.0f, 1.0f);
    XRenderDESC desc{};
    desc.m_iFrame = kIndicatorFrame;
    CXRender2D::DrawSpriteSDF(loading, kIndicatorPos, PVRTVec3(), natural, &desc);
    if (viewID != kBattleView) return;

    desc.m_iFrame = kPanelFrame;
    CXRender2D::DrawSpriteSDF(loading, kPanelPos, PVRTVec3(), natural, &desc);
    // Stages count from 0 and both label numbers from 1: stage 23 gives 23 / 10 + 1 = 3 and 23 %
    // 10 + 1 = 4, shown as "3 - 4".
    const int stage = currentStage();
    DrawString(kLabelFont, std::to_string(stage / kStagesPerZone + 1), PVRTVec2(kLabelZoneX, kLabelY), kLabelSize,
               kWhite, TextHAlignment::RIGHT, TextVAlignment::CENTER, nullptr);
    DrawString(kLabelFont, "-", PVRTVec2(kLabelDashX, kLabelY), kLabelSize, kWhite, TextHAlignment::CENTER,
               TextVAlignment::CENTER, nullptr);
    DrawString(kLabelFont, std::to_string(stage % kStagesPerZone + 1), PVRTVec2(kLabelStageX, kLabelY), kLabelSize,
               kWhite, TextHAlignment::LEFT, TextVAlignment::CENTER, nullptr);
}
