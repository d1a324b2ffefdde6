/*
 * Reads the running game into a plain XBotView that the rest of the bot can use without touching
 * game objects. FillBotView goes from the general to the particular: the battle check, then the
 * stage and screen state, then the hero found through the camera, and last the cells and objects
 * around it. Each missing piece ends or skips its part and leaves the reset values. At, ColOf and
 * RowOf then turn positions into cells of the copied window.
 */
#include "tools/bot/CXBotView.h"

#include <algorithm>
#include <cmath>

#include "app/CXViewEntry.h"
#include "data/CXMapLoader.h"
#include "data/CXStateLoader.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "ui/CXRenderUI.h"
#include "world/CXBox.h"
#include "world/CXIDObject.h"
#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

// Tile kinds of the map grids, as the bot reads them.
struct KindCell {
    int kind;
    BotCell cell;
};
// Both kinds of each slope direction become one cell value, so the simulator has to tell the lower
// half from the upper by the neighbouring cell.
constexpr KindCell kKindCells[] = {
    {1, BotCell::Solid},    {2, BotCell::Platform},  {3, BotCell::SlopeUp}, {4, BotCell::SlopeUp},
    {5, BotCell::SlopeDown}, {6, BotCell::SlopeDown}, {7, BotCell::Spiked},  {8, BotCell::Burning},
    {14, BotCell::Goal},    {15, BotCell::Pit},
};

// Box object ids with a behaviour of their own; every other box is solid.
struct IdBox {
    int id;
    BotBox kind;
};
constexpr IdBox kIdBoxes[] = {
    {187, BotBox::Bounce},     {188, BotBox::Passable},   {189, BotBox::Spring},    {190, BotBox::Passable},
    {191, BotBox::Moving},     {192, BotBox::Hazard},     {193, BotBox::HurtsOnTop}, {194, BotBox::HurtsOnTop},
    {197, BotBox::HurtsOnTop}, {199, BotBox::Hazard},     {200, BotBox::Passable},  {201, BotBox::Hazard},
    {202, BotBox::Breakable},  {203, BotBox::Breakable},  {204, BotBox::Breakable}, {205, BotBox::Breakable},
    {209, BotBox::Passable},
};
constexpr int kOneWayMode = 2;
constexpr int kFirstAttackMotion = 10, kLastAttackMotion = 12;

BotCell CellOfKind(int kind) {
    for (const KindCell& k : kKindCells)
        if (k.kind == kind) return k.cell;
    // A kind that is not in the table, such as 9, reads as empty, so the hero can pass through it.
    return BotCell::Empty;
}

// A pit or the goal on an upper layer wins over the ground below it.
int Rank(BotCell cell) {
    // Pit and goal rank 2, other filled cells 1 and empty 0; FillCells keeps the highest.
    return cell == BotCell::Pit || cell == BotCell::Goal ? 2 : cell == BotCell::Empty ? 0 : 1;
}

BotBox KindOfBox(const CXBox& box) {
    // The id decides before the mode does, so a listed box keeps its kind even when it is in
    // one-way mode.
    for (const IdBox& b : kIdBoxes)
        if (b.id == box.m_iID) return b.kind;
    return box.m_iBoxMode == kOneWayMode ? BotBox::OneWay : BotBox::Solid;
}

// A character's or box's collision rectangle: its position is the middle of its bottom edge.
XBotRect RectOf(const CXObj& obj) {
    XBotRect r;
    r.width = obj.m_vSize.x;
    r.height = obj.m_vSize.y;
    r.left = obj.m_vPos.x - r.width / 2;
    // With y 300 and height 80 the top is 220, or 260 when the position is the middle of the
    // object.
    r.top = obj.m_bCenterY ? obj.m_vPos.y - r.height / 2 : obj.m_vPos.y - r.height;
    // The speed goes along with the rectangle because the simulator moves enemies, shots and
    // platforms on by it.
    r.vx = obj.m_vVelocity.x;
    r.vy = obj.m_vVelocity.y;
    return r;
}

bool Live(const CXObj* obj) {
    return obj && !obj->IsDeleted();
}

// What a player learns by watching an enemy: how close it must be to swing
// and how far in front of it the swing lands (its attack motions' boxes).
void FillReach(XBotEnemyView& out, const CXPlayer& enemy) {
    // The trigger becomes the longest fMaxDist of the enemy's attacks, so the bot reckons with the
    // one that starts from farthest away.
    if (const XStatePlayer* state = enemy.m_pXStatePlayer)
        for (int k = 0; k < state->Attack; ++k)
            if (const XStateAttack* attack = state->GetAttack(k)) out.trigger = std::max(out.trigger, attack->fMaxDist);
    const _tVXSPRITE* sprite = enemy.m_pVXSprite;
    if (!sprite || !sprite->m_pAni) return;
    // The sprite may have fewer motions than the attack range needs, so m_nAni bounds the loop as
    // well.
    for (int motion = kFirstAttackMotion; motion <= kLastAttackMotion && motion < sprite->m_nAni; ++motion) {
        const _tVXSPRITEANI& ani = sprite->m_pAni[motion];
        if (!ani.m_pFrame) continue;
        for (int f = 0; f < ani.m_nFrameCount; ++f) {
            const _tVXSPRITEFRAME& box = ani.m_pFrame[f];
            // Equal edges mean a box without width, so this frame of the motion adds no reach.
            if (box.m_iBoxRight == box.m_iBoxLeft) continue;
            out.reach = std::max(out.reach, enemy.m_vScale.x * static_cast<float>(box.m_iBoxRight));
        }
    }
}

void FillHero(XBotHeroView& out, const CXPlayer& hero) {
    out.present = true;
    out.x = hero.m_vPos.x;
    out.y = hero.m_vPos.y;
    out.width = hero.m_vSize.x;
    out.height = hero.m_vSize.y;
    out.vx = hero.m_vVelocity.x;
    out.vy = hero.m_vVelocity.y;
    out.motion = hero.m_XRenderDESC.m_iSprite;
    out.facingLeft = hero.m_XRenderDESC.m_iFlip != 0;
    out.hp = hero.m_fHP;
    out.maxHp = hero.m_fMaxHP;
    out.speed = hero.m_fSpeedBase;
    out.jumpUp = hero.m_fJumpUp;
    out.jumpDown = hero.m_fJumpDown;
    out.jumpDirX = hero.m_fJumpDirX;
    out.doubleJump = hero.m_bDoubleJump;
    out.doubleJumped = hero.m_bDoubleJumped;
    out.jumpStepFix = hero.m_fJumpStepFix;
    // Standing on a box of another kind does not count as riding, since the simulator looks only
    // for moving platforms to carry the hero.
    const auto* ride = dynamic_cast<const CXBox*>(hero.m_pXRide);
    out.riding = ride && Live(ride) && KindOfBox(*ride) == BotBox::Moving;
}

void FillCells(XBotView& view, const CXMapLoader& map) {
    // ColOf and RowOf divide by the tile size, so it must be set, and not zero, before they are
    // called below.
    view.tile = map.m_fTileSize > 0 ? map.m_fTileSize : CXMapLoader::kDefaultTileSize;
    view.mapCols = map.m_iColCount;
    view.mapRows = map.m_iRowCount;
    // The extra one is the hero's own column, and likewise its own row in the next line.
    view.cols = XBotView::kCellsBehind + XBotView::kCellsAhead + 1;
    view.rows = XBotView::kCellsAbove + XBotView::kCellsBelow + 1;
    // The window follows the hero, so near the map's edge it can begin at a negative column or
    // row.
    view.firstCol = view.ColOf(view.hero.x) - XBotView::kCellsBehind;
    view.firstRow = view.RowOf(view.hero.y) - XBotView::kCellsAbove;
    // Cells are stored row by row, with the same r * cols + c index that At uses.
    view.cells.assign(static_cast<size_t>(view.cols * view.rows), BotCell::Empty);
    for (int r = 0; r < view.rows; ++r) {
        for (int c = 0; c < view.cols; ++c) {
            BotCell best = BotCell::Empty;
            for (int grid = 0; grid < CXMapLoader::ID_GRID_MAX; ++grid) {
                const auto* tile = dynamic_cast<const CXMapTile*>(map.GetObj(grid, view.firstRow + r, view.firstCol + c));
                if (!Live(tile)) continue;
                const BotCell cell = CellOfKind(tile->m_iTileKind);
                // A goal on grid 1 replaces solid ground on grid 0. At equal rank, as with solid
                // and platform, the lower grid number stays.
                if (Rank(cell) > Rank(best)) best = cell;
            }
            view.cells[static_cast<size_t>(r * view.cols + c)] = best;
        }
    }
}

void FillObjects(XBotView& view, const CXObjManager& objects, const CXObj* hero) {
    for (const CXObj* obj : objects.m_listXObj[CXObjManager::ID_LIST_BOX3]) {
        const auto* box = dynamic_cast<const CXBox*>(obj);
        // A box that is hidden or does not collide would be a false floor or wall in the forecast,
        // so it is left out.
        if (!Live(box) || !box->m_bCollide || !box->m_bVisible || box->m_iID == CXIDObject::ID_BOX_BODY) continue;
        // Boxes that have the hero as their target are not obstacles to it.
        if (box->m_pXTarget == hero) continue;
        view.boxes.push_back({RectOf(*box), KindOfBox(*box), box->m_iID});
    }
    for (const CXObj* obj : objects.m_listXObj[CXObjManager::ID_LIST_ENEMY]) {
        const auto* enemy = dynamic_cast<const CXPlayer*>(obj);
        // An enemy with no hit points left may still be in the list, and the bot should not plan
        // around it.
        if (!Live(enemy) || !enemy->m_bVisible || !enemy->m_bCollide || enemy->m_fHP <= 0) continue;
        XBotEnemyView seen{RectOf(*enemy), enemy->m_fHP, enemy->m_iID};
        seen.motion = enemy->m_XRenderDESC.m_iSprite;
        seen.facingLeft = enemy->m_XRenderDESC.m_iFlip != 0;
        FillReach(seen, *enemy);
        view.enemies.push_back(seen);
    }
    for (const CXObj* obj : objects.m_listXObj[CXObjManager::ID_LIST_ENEMY_SHOT]) {
        if (!Live(obj)) continue;
        view.shots.push_back(RectOf(*obj));
    }
    for (const CXObj* obj : objects.m_listXObj[CXObjManager::ID_LIST_HERO_SHOT]) {
        if (!Live(obj)) continue;
        view.heroShots.push_back(RectOf(*obj));
    }
}

}  // namespace

BotCell XBotView::At(int col, int row) const {
    // Rows below the map are pits, which lets a simulated fall out of the map end as hurt. With 12
    // rows this holds from row 12 on, even outside the copied window, so it is tested first. A row
    // count of zero turns the rule off.
    if (mapRows > 0 && row >= mapRows) return BotCell::Pit;
    const int c = col - firstCol, r = row - firstRow;
    // Beyond the window nothing is known and the cell reads as empty, so a long forecast finds no
    // ground there.
    if (c < 0 || r < 0 || c >= cols || r >= rows) return BotCell::Empty;
    return cells[static_cast<size_t>(r * cols + c)];
}

int XBotView::ColOf(float x) const {
    // Rounding down matters left of zero: with a tile of 40, x = -10 lies in column -1, while a
    // plain cast would give 0.
    return static_cast<int>(std::floor(x / tile));
}

int XBotView::RowOf(float y) const {
    return static_cast<int>(std::floor(y / tile));
}

void FillBotView(XBotView& view, int frame) {
    // The caller's view is reused, so it is reset first; otherwise the early returns below would
    // leave last frame's hero, boxes and shots in it.
    view = XBotView{};
    view.frame = frame;
    const CXViewEntry* current = doors::CurrentView();
    view.battle = current && current->m_iViewID == CXViewEntry::ID_VIEW_BATTLE;
    if (!view.battle) return;
    if (const CXGameServer* server = doors::GameServer()) {
        view.stage = server->m_iStage;
        view.continues = server->m_iGameContinue;
        view.gems = server->m_XUserInfo.m_iDiamond;
        view.score = server->m_pResultValue[0];
        view.gold = server->m_pResultValue[1];
    }
    if (const CXStageManager* stage = doors::StageManager()) {
        view.playing = stage->m_bPlaying;
        view.gameOver = stage->m_iGameOverType;
        view.restart = stage->m_nRestart;
        view.resultFrame = stage->m_nResultFrame;
        view.resultDelay = stage->m_nResultDelay;
    }
    if (const CXRenderUI* hud = doors::BattleUI()) {
        view.popUp = hud->m_iPopUp;
        view.paused = hud->m_bPause;
    }
    const CXRenderCamera* camera = doors::Camera();
    // Stage, score and game over are filled by now, so a record can still be kept while there is
    // no camera or hero.
    if (!camera) return;
    view.cameraX = camera->m_vPos.x;
    view.cameraY = camera->m_vPos.y;
    const auto* hero = dynamic_cast<const CXPlayer*>(camera->m_pXTarget);
    // While the camera follows something other than the live player there is no hero, and cells
    // and objects stay empty too.
    if (!Live(hero) || !hero->m_bPlayer) return;
    FillHero(view.hero, *hero);
    // The hero must be filled before this, because the window of cells is placed around its
    // position.
    if (const CXMapLoader* map = doors::MapLoader()) FillCells(view, *map);
    if (const CXObjManager* objects = doors::ObjManager()) FillObjects(view, *objects, hero);
}
