/*
 * Draws the running battle's display and holds the drawing helpers that the pause menu and the
 * result panels use as well. DrawUI reads the camera's target, the stage manager's game-over type
 * and the server's counters afresh on each call, then uses up the one-frame presses of the control
 * record. DrawCombo and DrawItemFont turn an age in frames into a fade mode. Sprites and images go
 * through GetSheet, which looks up the slot and notes in m_bSheetLogged which gaps were reported.
 * Backs are drawn before fills, so the order of the calls matters.
 */
#include "ui/CXRenderUI.h"

#include <algorithm>
#include <cmath>

#include "data/CXStateGlobalLoader.h"
#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/XRenderDESC.h"
#include "world/CXIDObject.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

// Layout of the HUD, design pixels; the arrows' x comes from the settings.
constexpr float kArrowY = 625.0f;
constexpr int kArrowLeftAnim = 0, kArrowRightAnim = 1;  // of the button sheet
constexpr float kPortraitX = 145.0f, kPortraitY = 75.0f, kPortraitScale = 0.8f;
constexpr int kPortraitAnim = 0, kPortraitFrameAnim = 1, kPortraitFrameFrame = 1;
constexpr float kPortraitFrameX = 200.0f;
constexpr int kClockAnim = 5, kClockHurryAnim = 6;
constexpr int kClockHurrySeconds = 19;  // the clock shakes from this countdown on
constexpr float kClockX = 57.0f, kClockY = 61.0f;
// The hit-point bar: 240 x 25 texture pixels drawn at 80 percent and 20 high;
// the back lies 35 pixels below the fill in the texture.
constexpr float kHpX = 110.0f, kHpY = 20.0f, kHpTexW = 240.0f, kHpTexH = 25.0f, kHpBackTexY = 35.0f;
// The height is 25 texture pixels times 0.8, worked out by hand, so a new kHpScale needs a new
// kHpDrawH too.
constexpr float kHpScale = 0.8f, kHpDrawH = 20.0f;
// Index into the server's m_bBoostItem. The paid continue clears the same entry through its own
// copy of this constant, so the two must stay equal.
constexpr int kBoostExtraLife = 4;
constexpr int kLivesFont = 4, kTimerFont = 0, kScoreFont = 4;
constexpr float kLivesX = 240.0f, kLivesY = 72.0f, kLivesSize = 70.0f;
constexpr float kTimerX = 56.0f, kTimerY = 65.0f, kTimerSize = 45.0f;
constexpr float kScoreY = 31.0f, kScoreSize = 80.0f;

// The combo: opaque for 30 frames, then fading; the number grows over 8 frames.
constexpr float kComboLabelX = 1200.0f, kComboLabelY = 160.0f, kComboLabelScale = 0.4f;
constexpr float kComboNumberX = 1100.0f, kComboNumberY = 150.0f;
constexpr int kComboOpaqueFrames = 30, kComboFadeEnd = 48;
// Frame 7 gives 50 + 14 * 7 = 148; frame 8 would give 162, so the cap of 150 takes over there.
constexpr float kComboSizeStart = 50.0f, kComboSizeGrowth = 14.0f, kComboSizeMax = 150.0f;
constexpr int kComboFont = 4;

// The item banner: fading in over 14 frames, opaque to 45, then fading out;
// it never rises above its resting height.
constexpr int kItemFadeInFrames = 14, kItemOpaqueFrames = 45, kItemFadeEnd = 63;
constexpr float kItemRestY = 100.0f, kItemScale = 0.5f;

// The fades here use modes 4 to 18, higher being more opaque, and 0 means no fade. The frame
// limits fit that span: 14 + 4, 63 - 45 and 48 - 30 all give 18, so moving one limit alone makes a
// fade jump.
constexpr int kFadeFirst = 4;  // the clearest of the fade modes
// Text colours run from 0 to 255, while DrawShade is given fractions such as 0.4.
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);

}  // namespace

// Left and right presses survive this call, but code that wants the third button or the tap has to
// read it earlier in the frame.
void CXRenderUI::DrawUI() {
    const CXRenderCamera* camera = doors::Camera();
    const CXStageManager* stage = doors::StageManager();
    const int type = stage ? stage->m_iGameOverType : CXStageManager::ID_GAMEOVER_NONE;
    CXObj* target = camera ? camera->m_pXTarget : nullptr;
    // No target, a dead hero or a cleared stage hides the whole display. The types of the continue
    // offer and the game over do not.
    const bool shown = target && target->m_iID != CXIDObject::ID_PLAYER_DEAD &&
                       type != CXStageManager::ID_GAMEOVER_CLEAR && type != CXStageManager::ID_GAMEOVER_CLEAR2;
    if (shown) {
        const CXStateGlobalLoader* global = doors::GlobalSettings();
        // Both arrows get this same x and the same y, so the gap between them has to come from the
        // sheet's two animations.
        const float arrowX = (global ? global->GetControl() : CXStateGlobalLoader::kDefaultControl).vMoveDraw.x;
        const XControlButton* button = m_XControlState.m_XButton;
        DrawFrame(ID_SLOT_BUTTON, kArrowLeftAnim, button[XControlState::ID_BUTTON_LEFT].m_bPress ? 1 : 0, arrowX,
                  kArrowY, 1.0f);
        DrawFrame(ID_SLOT_BUTTON, kArrowRightAnim, button[XControlState::ID_BUTTON_RIGHT].m_bPress ? 1 : 0, arrowX,
                  kArrowY, 1.0f);
        const CXGameServer* server = doors::GameServer();
        DrawFrame(ID_SLOT_PORTRAIT, kPortraitAnim, server ? server->m_XUserInfo.m_iMyCharacter : 0, kPortraitX,
                  kPortraitY, kPortraitScale);
        DrawFrame(ID_SLOT_PORTRAIT, kPortraitFrameAnim, kPortraitFrameFrame, kPortraitFrameX, kPortraitY, 1.0f);

        // The clock and the hit-point bar need a CXPlayer. For another kind of target the cast
        // gives null, and the arrows, portrait, lives and score are still drawn.
        if (const auto* hero = dynamic_cast<const CXPlayer*>(target)) {
            int frames = 0, delay = 0;
            // A sheet without the shaking clock falls back to the still one, and a true GetAnim
            // guarantees a frame count above 0 for the modulo. With a delay of 3 and 4 frames,
            // game frame 20 shows 20 / 3 = 6, then 6 % 4 = frame 2.
            if (hero->m_nTimer <= kClockHurrySeconds && GetAnim(ID_SLOT_BUTTON, kClockHurryAnim, frames, delay)) {
                // A delay of 0 shows a frame each game frame.
                const int frame = static_cast<int>(m_nFrame / static_cast<unsigned>(std::max(delay, 1))) % frames;
                DrawFrame(ID_SLOT_BUTTON, kClockHurryAnim, frame, kClockX, kClockY, 1.0f);
            } else {
                DrawFrame(ID_SLOT_BUTTON, kClockAnim, 0, kClockX, kClockY, 1.0f);
            }
            // The back goes first at full width, and the fill then covers its left part.
            DrawImage(ID_SLOT_GAUGE_HP, kHpX, kHpY, kHpTexW * kHpScale, kHpDrawH, 0.0f, kHpBackTexY, kHpTexW, kHpTexH);
            const int maxHP = static_cast<int>(std::floor(hero->m_fMaxHP));
            // A maximum below 1 floors to 0 and would divide by zero; the back alone is drawn
            // then.
            if (maxHP > 0) {
                // The clamp keeps negative or excess hit points from pushing the fill outside the
                // bar.
                const int hp = std::clamp(static_cast<int>(std::floor(hero->m_fHP)), 0, maxHP);
                // Whole texture pixels: 50 of 120 hit points give 50 * 240 / 120 = 100, drawn 80
                // wide. Using w for both source and destination crops the picture instead of
                // squeezing it.
                const float w = static_cast<float>(hp * static_cast<int>(kHpTexW) / maxHP);
                DrawImage(ID_SLOT_GAUGE_HP, kHpX, kHpY, w * kHpScale, kHpDrawH, 0.0f, 0.0f, w, kHpTexH);
            }
            DrawText(kTimerFont, CXSystemFiles::ToString(hero->m_nTimer), kTimerX, kTimerY, kTimerSize,
                     TextHAlignment::CENTER, TextVAlignment::CENTER);
        }
        if (server) {
            // The life in play counts too, so an entry of 0 shows 1.
            DrawText(kLivesFont, CXSystemFiles::ToString(server->m_bBoostItem[kBoostExtraLife] + 1), kLivesX, kLivesY,
                     kLivesSize, TextHAlignment::LEFT, TextVAlignment::CENTER);
            const int score = static_cast<int>(server->m_pResultValue[0]);
            if (score != 0)
                DrawText(kScoreFont, CXSystemFiles::ToString(score), kScreenW / 2, kScoreY, kScoreSize,
                         TextHAlignment::CENTER, TextVAlignment::CENTER);
        }
    }
    // The third button and the tap count for one frame only, drawn or not.
    m_XControlState.m_XButton[XControlState::ID_BUTTON_THIRD].m_bPress = 0;
    m_XControlState.m_bTap = 0;
}

void CXRenderUI::DrawCombo() {
    const CXRenderCamera* camera = doors::Camera();
    if (m_iCombo <= 1 || !camera || !camera->m_pXTarget) return;
    const int t = m_nComboTick;
    // Frame 30 is still opaque, 31 gives mode 17, 40 gives 8, and from 44 on the mode stays at 4.
    // The fade alone never removes the combo; that takes m_iCombo falling below 2.
    const int mode = t <= kComboOpaqueFrames ? 0 : std::max(kComboFadeEnd - t, kFadeFirst);
    DrawFrame(ID_SLOT_COMBO, 0, 0, kComboLabelX, kComboLabelY, kComboLabelScale, mode);
    const float size = std::min(kComboSizeStart + kComboSizeGrowth * static_cast<float>(t), kComboSizeMax);
    // Right alignment makes the growing number spread to the left, away from its label at x 1200.
    DrawText(kComboFont, CXSystemFiles::ToString(m_iCombo), kComboNumberX, kComboNumberY, size, TextHAlignment::RIGHT,
             TextVAlignment::CENTER, mode);
}

void CXRenderUI::DrawItemFont() {
    const CXRenderCamera* camera = doors::Camera();
    if (m_iItemFont == 0 || !camera || !camera->m_pXTarget) return;
    const int t = m_nItemFontTick;
    int mode = 0;
    // Age 0 gives mode 4 and age 14 gives 18; ages 15 to 45 keep mode 0. Age 46 gives 17, which
    // falls to 4 at age 59 and stays there until m_iItemFont is 0 again.
    if (t <= kItemFadeInFrames) mode = t + kFadeFirst;
    else if (t > kItemOpaqueFrames) mode = std::max(kItemFadeEnd - t, kFadeFirst);
    // Banners count from 1, the sheet's animations from 0. Y grows downward, so the max holds the
    // banner at 100 even when m_fItemFontY goes below that.
    DrawFrame(ID_SLOT_ITEM_FONT, m_iItemFont - 1, 0, kScreenW / 2, std::max(m_fItemFontY, kItemRestY), kItemScale,
              mode);
}

// Gives null for a slot outside the loaded range, so callers must test the result. The check
// against ID_SLOT_MAX comes before test() because std::bitset throws on a position beyond its
// size; such a slot is skipped without a log line.
_tVXSPRITE* CXRenderUI::GetSheet(int slot) {
    CXSprite* sprites = doors::Sprite();
    _tVXSPRITE* sheet = sprites && slot >= 0 && slot < sprites->m_nAppend ? sprites->GetAppendSDF(slot) : nullptr;
    if (!sheet && slot >= 0 && slot < ID_SLOT_MAX && !m_bSheetLogged.test(static_cast<size_t>(slot))) {
        m_bSheetLogged.set(static_cast<size_t>(slot));
        pf::log("Warning: CXRenderUI: no sheet in slot %d, its part of the HUD is not drawn", slot);
    }
    return sheet;
}

// A missing sheet or animation leaves both outputs untouched, and an animation of zero frames
// fills them but still returns false. Callers divide by the count or index from it, so they may
// use it after a true result only.
bool CXRenderUI::GetAnim(int slot, int anim, int& frames, int& delay) {
    const _tVXSPRITE* sheet = GetSheet(slot);
    if (!sheet || !sheet->m_pAni || anim < 0 || anim >= sheet->m_nAni) return false;
    frames = sheet->m_pAni[anim].m_nFrameCount;
    delay = sheet->m_pAni[anim].m_iFrameDelay;
    return frames > 0;
}

void CXRenderUI::DrawFrame(int slot, int anim, int frame, float x, float y, float scale, int mode) {
    _tVXSPRITE* sheet = GetSheet(slot);
    if (!sheet) return;
    XRenderDESC desc{};
    desc.m_iSprite = anim;
    desc.m_iFrame = frame;
    desc.m_iBlend = mode;
    // Skips an animation or frame the sheet lacks.
    CXRender2D::DrawSpriteSDF(sheet, PVRTVec3(x, y, 0.0f), PVRTVec3(), PVRTVec3(scale, scale, 1.0f), &desc);
}

void CXRenderUI::DrawImage(int slot, float x, float y, float w, float h, float srcX, float srcY, float srcW,
                           float srcH) {
    const _tVXSPRITE* sheet = GetSheet(slot);
    // A width of 0 is a normal case: an empty hit-point bar or a countdown that has run out ends
    // here.
    if (!sheet || !sheet->m_pBitmap || !sheet->m_pBitmap->m_pTexture || w <= 0.0f || h <= 0.0f) return;
    XRenderDESC desc{};
    desc.m_pBitmap = sheet->m_pBitmap;
    CXRender2D::DrawSprite(x, y, w, h, srcX, srcY, srcW, srcH, &desc, PVRTVec3());
}

void CXRenderUI::DrawImage(int slot, float x, float y, float w, float h) {
    const _tVXSPRITE* sheet = GetSheet(slot);
    if (!sheet || !sheet->m_pBitmap) return;
    DrawImage(slot, x, y, w, h, 0.0f, 0.0f, static_cast<float>(sheet->m_pBitmap->Width()),
              static_cast<float>(sheet->m_pBitmap->Height()));
}

void CXRenderUI::DrawText(int font, const std::string& text, float x, float y, float size, TextHAlignment h,
                          TextVAlignment v, int mode) {
    CXSystemInitial* shared = doors::SystemInitial();
    // A font that is out of range or not loaded drops the text without a log line, unlike a
    // missing sheet.
    if (!shared || font < 0 || font >= CXSystemInitial::ID_FONT_MAX || !shared->m_pFont[font]) return;
    XRenderDESC desc{};
    desc.m_iBlend = mode;
    shared->DrawString(font, text, PVRTVec2(x, y), size, kWhite, h, v, mode != 0 ? &desc : nullptr);
}

// Covers the full design screen, so it has to be called after what it should dim and before what
// should stay bright.
void CXRenderUI::DrawShade(float r, float g, float b, float opacity) {
    CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kScreenH, PVRTVec4(r, g, b, opacity), nullptr);
}
