/*
 * Holds the data from which world objects are made: two constant tables whose rows give an id
 * range, a class, a list, a sprite slot, a motion, a scale, a size and starting values. Enemy and
 * Pet are compile-time helpers that fill in the columns their rows have in common. CXCreateObj
 * reads the tables through the two getters at the end; Set uses the first and turns to the second
 * only while m_bAddList is set, and SetEx uses the second alone. A compile-time check keeps the id
 * ranges valid and disjoint across both tables, which the lookup by id depends on.
 */
#include "world/CXCreateObjTable.h"

#include <initializer_list>

#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXSpriteSlots.h"

namespace {

using C = XObjClass;
using I = XInit;
using M = CXObjManager;

// Marks a row without a sprite of its own. Build then skips Create2D but still sets the motion,
// scale, size and starting values, so whoever creates such an object has to supply any sprite it
// should show. Rows 176 and 177, the spawner and the body box use it.
constexpr int kNone = XRecipe::kNoSlot;

// Enemies: slot = the battle's enemy slot of their code, list 9, motion 0;
// scale 2.2 and size 80 x 150 unless the row says otherwise.
constexpr int kEnemySlotOffset = BattleSlot::kEnemy - CXIDObject::ID_ENEMY_OFFSET;
// Used for both axes when a row names only its id, as Enemy(12) does. Changing it changes those
// rows but not the ones that write 2.2f themselves, such as Enemy(9, 2.2f).
constexpr float kEnemyScale = 2.2f;
// Rows that need starting values but no special size pass this by name, because the values are the
// last parameter and the ones before it cannot be left out. Enemy 10 is such a row.
constexpr float kEnemyWidth = 80.0f;
// Goes into m_vSize together with the width. The body size is a separate pair of starting values:
// enemy 11 has a height of 378 here but a BodySizeY of 2500.
constexpr float kEnemyHeight = 150.0f;

// Makes the row for a single enemy id. The arguments are positional, so a row can leave out only
// trailing ones: Enemy(13, 1.9f, 150, 80) sets scale and size and has no starting values, while
// Enemy(12) takes every default. The slot follows from the id by a fixed offset, so enemy 6 uses
// the slot right after that of enemy 5, and an id that is skipped leaves its slot unused by this
// helper. Class, list and motion are the same for all enemies and cannot be changed through the
// arguments.
constexpr XRecipe Enemy(int id, float scale = kEnemyScale, float width = kEnemyWidth, float height = kEnemyHeight,
                        std::initializer_list<XInitValue> init = {}) {
    // The braces fill the fields of XRecipe in declaration order, so reordering that struct would
    // shift these values without any name to show it. The id appears twice because the range
    // covers just one object, and the slot step after the slot is 0 for the same reason. The next
    // 0 is the motion. Scale is also written twice, once for x and once for y, so an enemy cannot
    // be stretched along one axis here.
    XRecipe row{id, id, C::Player, M::ID_LIST_ENEMY, id + kEnemySlotOffset, 0, 0, scale, scale, width, height};
    // Counts the values copied so far and serves as the next free place in aInit.
    int n = 0;
    // The order of the list is kept, and Build later applies the values in that order. The rows
    // are evaluated at compile time, so a list longer than aInit stops the build instead of
    // writing past the array.
    for (const XInitValue& value : init) row.aInit[n++] = value;
    // Places in aInit that were not filled carry no field, and Build passes over entries whose
    // field is None. An enemy without starting values therefore needs no special treatment.
    return row;
}

// Pets: slot = the battle's pet slot of their index, list 10, motion 0, scale 1.0, size 30 x 45.
constexpr XRecipe Pet(int first, int last, int mode) {
    // One row covers a run of pets that share a charge mode. The slot column holds the slot of the
    // first id, and the step of 1 moves on by one slot for each further id. Because the base is
    // counted from ID_PET01 and not from the row, splitting or joining ranges leaves each pet's
    // slot unchanged: the row starting at 117 begins three slots after the row starting at 114.
    // The mode is converted to float explicitly because braces do not accept an int parameter for
    // a float field; ApplyClass turns it back into an int.
    return {first, last, C::Pet, M::ID_LIST_HERO, BattleSlot::kPet + (first - CXIDObject::ID_PET01), 1, 0, 1.0f, 1.0f, 30.0f, 45.0f, {{I::PetMode, float(mode)}}};
}

// Columns: first id, last id, class, list, slot, slot step, motion, scale x, scale y, width, height, starting values.
constexpr XRecipe kRecipes[] = {
    // Heroes.
    {1, 1, C::Player, M::ID_LIST_HERO, BattleSlot::kHero + 0, 0, 0, 1.9f, 1.9f, 70, 130, {{I::Player, 1}, {I::Module, 3}}},
    {2, 2, C::Player, M::ID_LIST_HERO, BattleSlot::kHero + 1, 0, 0, 1.8f, 1.8f, 70, 130, {{I::Player, 1}, {I::Module, 1}}},
    {3, 3, C::Player, M::ID_LIST_HERO, BattleSlot::kHero + 2, 0, 0, 1.9f, 1.9f, 70, 130, {{I::Player, 1}, {I::Module, 1}}},
    {4, 4, C::Player, M::ID_LIST_HERO, BattleSlot::kHero + 3, 0, 0, 1.2f, 1.2f, 60, 140, {{I::Player, 1}}},
    {CXIDObject::ID_PLAYER_DEAD, CXIDObject::ID_PLAYER_DEAD, C::Player, M::ID_LIST_HERO, 4, 0, 0, 1.0f, 1.0f, 70, 130,
     {{I::Collide, 0}, {I::Visible, 0}, {I::Player, 0}}},

    // Enemies.
    Enemy(5, 2.2f, 70, 130),
    Enemy(6, 2.2f, 80, 170),
    Enemy(7, 1.8f, 90, 95, {{I::BodyBox, 1}}),
    Enemy(8, 2.0f),
    Enemy(9, 2.2f),
    Enemy(10, 2.2f, kEnemyWidth, kEnemyHeight, {{I::AirAttack, 0}}),
    Enemy(11, 2.2f, 270, 378, {{I::BodyBox, 1}, {I::BodySizeX, 270}, {I::BodySizeY, 2500}, {I::SuperArmor, 1}}),
    Enemy(12),
    Enemy(13, 1.9f, 150, 80),
    Enemy(14, 2.5f, kEnemyWidth, kEnemyHeight, {{I::MoveType, 1}}),
    Enemy(15, 2.2f, 90, 120, {{I::BodyBox, 1}}),
    Enemy(16, 2.0f),
    Enemy(17, 2.0f, kEnemyWidth, kEnemyHeight, {{I::AirAttack, 0}}),
    Enemy(18, 2.0f),
    Enemy(19, 1.7f),
    Enemy(20, 1.9f),
    Enemy(21, 1.0f, 150, 80, {{I::TypeAI, 3}, {I::MoveType, 1}}),
    Enemy(22, 1.0f, 80, 80, {{I::TypeAI, 3}, {I::MoveType, 2}, {I::Guard, 1}}),
    Enemy(23, 2.2f, 120, 150),
    Enemy(24, 1.0f, 270, 378, {{I::BodyBox, 1}, {I::BodySizeX, 270}, {I::BodySizeY, 2500}, {I::SuperArmor, 1}}),
    Enemy(25, 1.0f, 100, 100, {{I::TypeAI, 3}, {I::MoveType, 3}, {I::Guard, 2}}),
    Enemy(26, 2.0f, kEnemyWidth, kEnemyHeight, {{I::CollideMap, 0}, {I::MoveType, 4}}),
    Enemy(27, 2.0f, 100, 150, {{I::CollideMap, 0}, {I::MoveType, 5}}),
    Enemy(28, 1.0f),
    Enemy(29, 2.0f, 100, 150, {{I::TypeAI, 5}, {I::AttackPush, 10}}),
    Enemy(30, 1.0f),
    Enemy(31, 2.2f, 70, 130),
    Enemy(32, 2.2f, 80, 170),
    Enemy(33, 2.0f, 90, 100, {{I::BodyBox, 1}}),
    Enemy(34, 2.2f, kEnemyWidth, kEnemyHeight, {{I::AirAttack, 0}}),
    Enemy(35),
    Enemy(36),
    Enemy(37, 1.5f),
    Enemy(38, 2.2f, 120, 150),
    Enemy(39, 2.2f, 70, 100, {{I::TypeAI, 2}}),
    Enemy(40),
    Enemy(41),
    Enemy(42),
    Enemy(43, 1.9f, kEnemyWidth, kEnemyHeight, {{I::TypeAI, 6}}),
    Enemy(44, 1.0f),
    Enemy(45),
    Enemy(46),
    Enemy(47),
    Enemy(48),
    Enemy(49),
    Enemy(50),
    Enemy(51),
    Enemy(52),
    Enemy(53, 2.2f, 100, 80, {{I::Hover, 64}}),
    Enemy(54, 2.2f, 100, 80, {{I::Hover, 64}}),
    Enemy(55),
    Enemy(56, 2.2f, kEnemyWidth, kEnemyHeight, {{I::Enemy, 1}}),
    Enemy(59),
    Enemy(60),
    Enemy(87),
    Enemy(92, 2.2f, kEnemyWidth, kEnemyHeight, {{I::Enemy, 1}}),
    Enemy(105, 2.2f, 70, 130),
    Enemy(106),

    // Pets, with their charge modes.
    Pet(114, 116, 0),
    Pet(117, 119, 1),
    Pet(120, 121, 2),
    Pet(122, 127, 3),

    // Hero and pet shots.
    {128, 128, C::Shoot, M::ID_LIST_HERO_SHOT, 187, 0, 0, 1.0f, 1.0f, 50, 120, {{I::Blend, 3}, {I::HitShots, 1}, {I::Life, 5}}},
    {129, 129, C::Shoot, M::ID_LIST_HERO_SHOT, 5, 0, 12, 1.2f, 1.2f, 50, 50, {{I::Blend, 3}, {I::HitShots, 1}, {I::Life, 5}}},
    {130, 130, C::Shoot, M::ID_LIST_HERO_SHOT, 6, 0, 12, 2.0f, 2.0f, 0, 0, {{I::Blend, 3}, {I::HitShots, 1}, {I::Life, 5}}},
    {131, 131, C::Shoot, M::ID_LIST_HERO_SHOT, 7, 0, 12, 2.0f, 2.0f, 0, 0,
     {{I::Blend, 3}, {I::ShootKind, 1}, {I::HitShots, 1}, {I::Life, 5}}},

    // Enemy shots and hazards.
    {133, 133, C::Shoot, M::ID_LIST_ENEMY_SHOT, 9, 0, 13, 1.5f, 1.5f, 60, 60, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {135, 135, C::Shoot, M::ID_LIST_ENEMY_SHOT, 11, 0, 13, 1.0f, 1.0f, 50, 50, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {136, 136, C::Shoot, M::ID_LIST_ENEMY_SHOT, 12, 0, 13, 1.0f, 1.0f, 40, 32, {{I::AttackBox, 1}}},
    {137, 138, C::Shoot, M::ID_LIST_ENEMY_SHOT, 13, 0, 13, 1.5f, 1.5f, 50, 50, {{I::AttackBox, 1}, {I::Life, 0}}},
    {139, 139, C::Shoot, M::ID_LIST_ENEMY_SHOT, 15, 0, 13, 1.0f, 1.0f, 80, 40, {{I::OBB, 1}, {I::Rotate, 1}}},
    {140, 140, C::Shoot, M::ID_LIST_ENEMY_SHOT, 16, 0, 13, 1.0f, 1.0f, 80, 40,
     {{I::OBB, 1}, {I::Rotate, 1}, {I::Missile, 1}, {I::HomingTick, 180}, {I::HomingRate, 0.1f}}},
    {141, 141, C::Shoot, M::ID_LIST_ENEMY_SHOT, 17, 0, 12, 1.0f, 1.0f, 50, 50, {{I::AttackBox, 1}}},
    {142, 142, C::Shoot, M::ID_LIST_ENEMY_SHOT, 15, 0, 13, 1.2f, 1.2f, 50, 50, {{I::AttackBox, 1}, {I::Animate, 0}, {I::Rotate, 1}}},
    {144, 144, C::Shoot, M::ID_LIST_ENEMY_SHOT, 20, 0, 12, 1.2f, 1.2f, 50, 50, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {145, 147, C::Shoot, M::ID_LIST_ENEMY_SHOT, 21, 1, 12, 2.1f, 2.1f, 50, 50, {{I::AttackBox, 1}}},
    {148, 148, C::Shoot, M::ID_LIST_ENEMY_SHOT, 23, 0, 13, 2.1f, 2.1f, 50, 50, {{I::AttackBox, 1}}},
    {149, 149, C::Shoot, M::ID_LIST_ENEMY_SHOT, 25, 0, 12, 2.0f, 2.0f, 50, 50, {{I::AttackBox, 1}, {I::Rotate, 1}}},
    {150, 150, C::Shoot, M::ID_LIST_ENEMY_SHOT, 26, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}}},
    {151, 151, C::Shoot, M::ID_LIST_ENEMY_SHOT, 28, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}}},
    {152, 152, C::Shoot, M::ID_LIST_ENEMY_SHOT, 30, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Animate, 0}}},
    {153, 153, C::Shoot, M::ID_LIST_ENEMY_SHOT, 31, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Animate, 0}}},
    {154, 154, C::Shoot, M::ID_LIST_ENEMY_SHOT, 36, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Animate, 0}}},
    {155, 155, C::Shoot, M::ID_LIST_ENEMY_SHOT, 37, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {156, 156, C::Shoot, M::ID_LIST_ENEMY_SHOT, 38, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}}},
    {157, 159, C::Shoot, M::ID_LIST_ENEMY_SHOT, 50, 1, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {160, 161, C::Shoot, M::ID_LIST_ENEMY_SHOT, 54, 1, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Spin, 40}}},
    {162, 163, C::Shoot, M::ID_LIST_ENEMY_SHOT, 56, 1, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}}},
    {164, 165, C::Shoot, M::ID_LIST_ENEMY_SHOT, 58, 1, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}, {I::Rotate, 1}}},
    {166, 166, C::Shoot, M::ID_LIST_ENEMY_SHOT, 90, 0, 12, 2.2f, 2.2f, 50, 50, {{I::AttackBox, 1}}},

    // Pet shots.
    {168, 168, C::Shoot, M::ID_LIST_HERO_SHOT, 114, 0, 12, 1.2f, 1.2f, 50, 50, {{I::Blend, 3}, {I::Life, 15}}},
    {169, 169, C::Shoot, M::ID_LIST_HERO_SHOT, 115, 0, 13, 1.5f, 1.5f, 50, 50, {{I::HitShots, 1}, {I::Rotate, 1}, {I::Life, 35}}},
    {170, 170, C::Shoot, M::ID_LIST_HERO_SHOT, 116, 0, 12, 1.5f, 1.5f, 50, 50, {{I::ShootKind, 2}, {I::HitShots, 1}, {I::Life, 20}}},
    {171, 171, C::Shoot, M::ID_LIST_HERO_SHOT, 117, 0, 12, 4.0f, 4.0f, 400, 300,
     {{I::CenterY, 0}, {I::ShootKind, 1}, {I::HitShots, 1}, {I::Life, 0}}},
    {172, 172, C::Shoot, M::ID_LIST_HERO_SHOT, 118, 0, 12, 1.2f, 1.2f, 50, 50, {{I::Blend, 3}, {I::Life, 20}}},
    {173, 174, C::Shoot, M::ID_LIST_HERO_SHOT, 119, 1, 12, 2.6f, 2.6f, 180, 180,
     {{I::Blend, 3}, {I::CenterY, 0}, {I::HitShots, 1}, {I::EndRemove, 0}, {I::Life, 0}}},
    {175, 175, C::Shoot, M::ID_LIST_HERO_SHOT, 120, 0, 13, 2.0f, 2.5f, 180, 180,
     {{I::Blend, 3}, {I::ShootKind, 1}, {I::HitShots, 1}, {I::Life, 20}}},
    {176, 176, C::Shoot, M::ID_LIST_HERO_SHOT, kNone, 0, 0, 1.0f, 1.0f, 100, 100, {{I::ShootKind, 1}, {I::HitShots, 1}, {I::Life, 20}}},
    {177, 177, C::Shoot, M::ID_LIST_ENEMY_SHOT, kNone, 0, 0, 1.0f, 1.0f, 100, 100, {{I::ShootKind, 1}, {I::HitShots, 1}, {I::Life, 20}}},
    {178, 178, C::Shoot, M::ID_LIST_ENEMY_SHOT, 138, 0, 3, 2.0f, 2.0f, 50, 50, {{I::AttackBox, 1}, {I::ShootKind, 3}}},
    {179, 184, C::Shoot, M::ID_LIST_ENEMY_SHOT, 140, 1, 3, 2.0f, 2.0f, 50, 50, {{I::AttackBox, 1}, {I::ShootKind, 3}}},

    // Solid boxes and platforms.
    {187, 187, C::Box, M::ID_LIST_BOX3, 127, 0, 0, 1.0f, 1.0f, 162, 480, {{I::OffsetY, -32}, {I::Hit, 0}, {I::BoxKind, 1}}},
    {188, 188, C::Box, M::ID_LIST_BOX3, 128, 0, 0, 1.0f, 1.0f, 486, 108,
     {{I::OffsetX, 216}, {I::OffsetY, 81}, {I::CenterY, 1}, {I::Hit, 0}, {I::Conveyor, -1}, {I::BoxKind, 1}}},
    {189, 189, C::Box, M::ID_LIST_BOX3, 129, 0, 0, 1.0f, 1.0f, 160, 648,
     {{I::OffsetY, -27}, {I::PosZ, -1000}, {I::Hit, 0}, {I::BoxKind, 1}}},
    {190, 190, C::Box, M::ID_LIST_BOX3, 130, 0, 0, 1.0f, 1.0f, 486, 162,
     {{I::OffsetY, -27}, {I::CenterY, 1}, {I::Hit, 0}, {I::BoxKind, 1}}},
    {191, 191, C::Box, M::ID_LIST_BOX3, 131, 0, 0, 1.0f, 1.0f, 216, 54,
     {{I::OffsetY, 27}, {I::PosZ, -1100}, {I::Clipping, 0}, {I::Hit, 0}, {I::BoxKind, 1}, {I::BoxMode, 2}}},
    {192, 192, C::Box, M::ID_LIST_BOX3, 132, 0, 0, 1.0f, 1.0f, 216, 27,
     {{I::CenterY, 1}, {I::Hit, 0}, {I::AttackPower, 2}, {I::AttackRect, 1}, {I::BoxKind, 1}, {I::PlainAnim, 1}}},
    {193, 193, C::Box, M::ID_LIST_BOX3, 133, 0, 0, 1.0f, 1.0f, 192, 224,
     {{I::VelocityY, 4}, {I::OffsetX, 16}, {I::AttackPower, 1}, {I::BoxKind, 1}}},
    {194, 194, C::Box, M::ID_LIST_BOX3, 133, 0, 0, 1.0f, 1.0f, 192, 224,
     {{I::VelocityY, -5}, {I::OffsetX, 16}, {I::AttackPower, 1}, {I::BoxKind, 1}}},
    {195, 195, C::Box, M::ID_LIST_BOX3, 135, 0, 0, 1.0f, 1.0f, 128, 108, {{I::OffsetY, -27}, {I::PosZ, -1000}, {I::BoxKind, 1}}},
    {196, 196, C::Box, M::ID_LIST_BOX3, 136, 0, 0, 0.8f, 0.8f, 108, 145, {{I::OffsetY, -23}, {I::BoxKind, 1}}},
    {197, 197, C::Box, M::ID_LIST_BOX3, 137, 0, 0, 0.9f, 0.9f, 192, 224, {{I::OffsetY, -27}, {I::AttackPower, 1}, {I::BoxKind, 1}}},
    {198, 198, C::Box, M::ID_LIST_BOX3, 138, 0, 0, 1.0f, 1.0f, 70, 220,
     {{I::OffsetX, 10}, {I::OffsetY, 27}, {I::BoxKind, 1}, {I::Breakable, 1}}},
    {199, 199, C::Box, M::ID_LIST_BOX3, 139, 0, 0, 1.0f, 1.0f, 216, 27,
     {{I::OffsetX, -27}, {I::OffsetY, -34}, {I::CenterY, 1}, {I::Hit, 0}, {I::AttackPower, 1}, {I::BoxKind, 1}}},
    {200, 200, C::Box, M::ID_LIST_BOX3, 140, 0, 0, 1.0f, 1.0f, 10, 810, {{I::OffsetY, -42}, {I::PosZ, -1000}}},

    // Laser emitter.
    {201, 201, C::Shoot, M::ID_LIST_ENEMY_SHOT, 141, 0, 0, 1.0f, 1.0f, 0, 0,
     {{I::Clipping, 0}, {I::AttackPower, 1}, {I::ShootKind, 1}, {I::LoopAnim, 1}}},

    {202, 205, C::Box, M::ID_LIST_BOX3, 142, 1, 0, 2.5f, 2.5f, 256, 176, {{I::OffsetY, 16}, {I::AttackPower, 1}, {I::BoxKind, 1}}},
    {206, 206, C::Box, M::ID_LIST_BOX3, 146, 0, 0, 1.0f, 1.0f, 64, 96, {{I::OffsetY, -30}, {I::BoxKind, 1}}},
    {207, 207, C::Box, M::ID_LIST_BOX3, 147, 0, 0, 1.0f, 1.0f, 160, 48, {{I::OffsetY, -54}, {I::BoxKind, 1}}},

    {208, 208, C::Shoot, M::ID_LIST_ENEMY_SHOT, 148, 0, 0, 1.9f, 1.9f, 54, 54,
     {{I::AttackBox, 1}, {I::CenterY, 0}, {I::AttackPower, 1}, {I::ShootKind, 1}, {I::HitShots, 1}, {I::EndRemove, 0},
      {I::Life, 100}, {I::TileCollide, 1}}},

    {209, 209, C::Box, M::ID_LIST_BOX3, 149, 0, 0, 1.0f, 1.0f, 432, 162,
     {{I::OffsetY, -27}, {I::CenterY, 1}, {I::Hit, 0}, {I::BoxKind, 1}}},

    // Sweeping beam and charging shot.
    {210, 211, C::Shoot, M::ID_LIST_ENEMY_SHOT, 150, 1, 0, 1.0f, 1.0f, 0, 0,
     {{I::Clipping, 0}, {I::Hit, 0}, {I::AttackPower, 1}, {I::ShootKind, 1}, {I::Life, 0}, {I::ScreenLock, 1}, {I::LoopAnim, 1}}},

    // Spawner.
    {CXIDObject::ID_SPAWNER, CXIDObject::ID_SPAWNER, C::Object, M::ID_LIST_SPAWNER, kNone, 0, 0, 1.0f, 1.0f, 0, 0, {{I::Draw, 0}}},

    {237, 237, C::Shoot, M::ID_LIST_ENEMY_SHOT, 13, 0, 14, 1.2f, 1.2f, 400, 50, {{I::AttackBox, 1}, {I::ShootKind, 1}, {I::Life, 0}}},

    // A character's body box.
    {CXIDObject::ID_BOX_BODY, CXIDObject::ID_BOX_BODY, C::Box, M::ID_LIST_BOX3, kNone, 0, 0, 1.0f, 1.0f, 270, 270,
     {{I::Hit, 0}, {I::Visible, 0}}},
};

// The second table, with the same columns as the first. SetEx reads it directly, SetGroup turns to
// it when the first table has no row, and Set does so only while it also appends. Several ids may
// share a sprite slot and differ in motion: 223, 224 and 225 all use slot 163 with motions 0, 1
// and 2, whereas 226 and 227 step through slots of their own from 166. Rows without a last column,
// such as most items, simply have no starting values. Background rows and the map tile give a size
// of 0 x 0; the tile's is replaced by its TileSize value.
constexpr XRecipe kRecipesEx[] = {
    // Enemy-side shot configured by its maker.
    {CXIDObject::ID_SHOOT_ENEMY, CXIDObject::ID_SHOOT_ENEMY, C::Shoot, M::ID_LIST_ENEMY_SHOT, kNone, 0, 0, 1.0f, 1.0f, 100, 100,
     {{I::AttackBox, 1}}},

    // Box objects of the first kind.
    {212, 212, C::Box, M::ID_LIST_BOX1, 152, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Collide, 0}, {I::Visible, 0}, {I::PlainAnim, 1}}},
    {213, 213, C::Box, M::ID_LIST_BOX1, 153, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Collide, 0}, {I::PlainAnim, 1}}},
    {216, 216, C::Box, M::ID_LIST_BOX1, 156, 0, 0, 1.0f, 1.0f, 80, 80, {{I::OffsetY, 32}, {I::Collide, 0}, {I::PlainAnim, 1}}},
    {223, 223, C::Box, M::ID_LIST_BOX1, 163, 0, 0, 1.0f, 1.0f, 80, 80, {{I::OffsetY, -27}, {I::Collide, 0}}},
    {224, 224, C::Box, M::ID_LIST_BOX1, 163, 0, 1, 1.0f, 1.0f, 80, 80, {{I::OffsetY, -27}, {I::Collide, 0}}},
    {225, 225, C::Box, M::ID_LIST_BOX1, 163, 0, 2, 1.0f, 1.0f, 80, 80, {{I::OffsetY, -27}, {I::Collide, 0}}},
    {226, 227, C::Box, M::ID_LIST_BOX1, 166, 1, 0, 1.0f, 1.0f, 80, 80, {{I::OffsetY, -27}, {I::Collide, 0}}},

    // Box objects of the second kind.
    {214, 214, C::Box, M::ID_LIST_BOX2, 154, 0, 0, 1.2f, 1.2f, 80, 80, {{I::Collide, 0}, {I::PlainAnim, 1}}},
    {215, 215, C::Box, M::ID_LIST_BOX2, 155, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Collide, 0}, {I::Animate, 0}}},
    {217, 217, C::Box, M::ID_LIST_BOX2, 157, 0, 0, 1.0f, 1.0f, 80, 80,
     {{I::OffsetX, -3}, {I::OffsetY, -22}, {I::Collide, 0}, {I::PlainAnim, 1}}},
    {218, 218, C::Box, M::ID_LIST_BOX2, 158, 0, 0, 0.5f, 0.5f, 80, 80, {{I::Collide, 0}, {I::PlainAnim, 1}}},
    {219, 219, C::Box, M::ID_LIST_BOX2, 159, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Collide, 0}, {I::PlainAnim, 1}}},
    {220, 222, C::Box, M::ID_LIST_BOX2, 160, 1, 0, 1.0f, 1.0f, 80, 80, {{I::Collide, 0}}},
    {228, 228, C::Box, M::ID_LIST_BOX2, 168, 0, 0, 1.2f, 1.2f, 80, 80, {{I::Collide, 0}}},
    {229, 229, C::Box, M::ID_LIST_BOX2, 168, 0, 1, 1.2f, 1.2f, 80, 80, {{I::Collide, 0}}},
    {230, 230, C::Box, M::ID_LIST_BOX2, 168, 0, 2, 1.2f, 1.2f, 80, 80, {{I::Collide, 0}}},

    // Map tile: each tile samples its sheet cell one pixel inside its border.
    {CXIDObject::ID_MAPTILE, CXIDObject::ID_MAPTILE, C::MapTile, M::ID_LIST_TILE0, 175, 0, 0, 1.0f, 1.0f, 0, 0,
     {{I::TileSize, 1}, {I::TexGrow, -1}}},

    // Background layers.
    {233, 233, C::BackGnd, M::ID_LIST_BACKGND, 0, 0, 0, 1.0f, 1.0f, 0, 0, {{I::Parallax, 0.5f}, {I::TexRect, 1}}},
    {234, 234, C::BackGnd, M::ID_LIST_BACKGND, 1, 0, 0, 1.0f, 1.0f, 0, 0, {{I::Parallax, 0.25f}, {I::TexRect, 1}}},
    {235, 235, C::BackGnd, M::ID_LIST_BACKGND, 2, 0, 0, 1.0f, 1.0f, 0, 0, {{I::Parallax, 0.125f}, {I::TexRect, 1}}},
    {236, 236, C::BackGnd, M::ID_LIST_BACKGND, 3, 0, 0, 1.0f, 1.0f, 0, 0, {{I::Parallax, 0.75f}}},

    // Effects.
    {238, 238, C::Fx, M::ID_LIST_FX, 178, 0, 0, 1.5f, 1.5f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {239, 240, C::Fx, M::ID_LIST_FX, 179, 1, 0, 1.0f, 1.0f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {241, 241, C::Fx, M::ID_LIST_SHADOW, 181, 0, 0, 1.0f, 1.0f, 80, 80, {{I::HoldLast, 1}, {I::EndRemove, 0}}},
    {242, 242, C::Fx, M::ID_LIST_FX, 182, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}, {I::EndRemove, 0}}},
    {243, 243, C::Fx, M::ID_LIST_FX, 186, 0, 0, 1.3f, 1.3f, 80, 80, {{I::HoldLast, 1}}},
    {244, 244, C::Fx, M::ID_LIST_FX, 187, 0, 1, 1.0f, 1.0f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {245, 245, C::Fx, M::ID_LIST_FX, 188, 0, 0, 1.0f, 1.0f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {246, 246, C::Fx, M::ID_LIST_FX, 189, 0, 0, 1.5f, 1.5f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {247, 247, C::Fx, M::ID_LIST_FX, 190, 0, 0, 1.2f, 1.2f, 80, 80, {{I::Blend, 3}, {I::HoldLast, 1}}},
    {248, 248, C::Fx, M::ID_LIST_FX, 191, 0, 0, 0.2f, 0.2f, 80, 80, {{I::Blend, 3}, {I::LifeTick, 60}}},
    {CXIDObject::ID_FX_GENERAL, CXIDObject::ID_FX_GENERAL, C::Fx, M::ID_LIST_FX, kNone, 0, 0, 1.0f, 1.0f, 80, 150},
    {250, 251, C::Fx, M::ID_LIST_FX, 127, 1, 1, 1.0f, 1.0f, 80, 80, {{I::HoldLast, 1}}},
    {252, 252, C::Fx, M::ID_LIST_FX, 193, 0, 0, 1.2f, 1.2f, 80, 80, {{I::Blend, 3}, {I::LifeTick, 30}}},
    {CXIDObject::ID_FX_TEXT, CXIDObject::ID_FX_TEXT, C::Fx, M::ID_LIST_FX, kNone, 0, 0, 1.2f, 1.2f, 80, 80,
     {{I::LifeTick, 40}, {I::Visible, 0}}},

    // Items.
    {254, 254, C::Item, M::ID_LIST_ITEM, 198, 0, 0, 0.8f, 0.8f, 75, 75},
    {255, 255, C::Item, M::ID_LIST_ITEM, 199, 0, 0, 0.65f, 0.65f, 150, 150},
    {256, 262, C::Item, M::ID_LIST_ITEM, 198, 0, 0, 0.8f, 0.8f, 75, 75},
    {263, 263, C::Item, M::ID_LIST_ITEM, 199, 0, 0, 2.0f, 2.0f, 60, 60},
    {264, 268, C::Item, M::ID_LIST_ITEM, 200, 1, 0, 1.0f, 1.0f, 96, 96},
    {CXIDObject::ID_ITEM_FOUNTAIN, CXIDObject::ID_ITEM_FOUNTAIN, C::Item, M::ID_LIST_ITEM, 198, 0, 0, 1.0f, 1.0f, 30, 30,
     {{I::Visible, 0}, {I::Collect, 0}, {I::FountainLife, 50}}},
};

// Every id has at most one row in both tables together.
constexpr bool IsIdUnique() {
    // One counter per possible id, all starting at zero. The array is as long as the index that
    // CXCreateObj builds, so an id that passes here also fits there.
    int rows[CXIDObject::ID_OBJECT_MAX] = {};
    // Both tables are counted into the same array. An id that appears once in each is caught just
    // like one that appears twice in a single table, which matters because Set tries the tables
    // one after the other.
    const std::span<const XRecipe> tables[] = {kRecipes, kRecipesEx};
    for (const std::span<const XRecipe> table : tables) {
        for (const XRecipe& row : table) {
            // This has to come before the counting, since it keeps rows[id] inside the array. It
            // also turns away ranges that run backwards, which the loop below would skip without a
            // word, and id 0, which no recipe may use. The largest id allowed is ID_OBJECT_MAX -
            // 1.
            if (row.iFirst < 1 || row.iLast < row.iFirst || row.iLast >= CXIDObject::ID_OBJECT_MAX) return false;
            // Both ends of a range belong to it: a row for 157 to 159 counts three ids. If another
            // row also covered 159, its counter would reach 2 and the check would fail.
            for (int id = row.iFirst; id <= row.iLast; ++id)
                if (++rows[id] > 1) return false;
        }
    }
    // Ids without any row are accepted; their counter stays 0, and the lookup gives null for them.
    return true;
}
// Runs at compile time, so a clash between rows stops the build and costs nothing when the program
// runs. The same assertion fails for a range that starts below 1, runs backwards or reaches
// ID_OBJECT_MAX, so look for those too when no duplicate can be found.
static_assert(IsIdUnique(), "an object id has two recipes");

}  // namespace

// The span refers to the constant array itself and copies nothing. The array lives as long as the
// program, which lets CXCreateObj keep pointers to its rows in a static index.
std::span<const XRecipe> GetRecipeTable() { return kRecipes; }
// Kept apart from the first table because SetEx must find only these rows. A row moved from one
// table to the other changes which calls can create its object: Set with m_bAddList at 0 does not
// look here.
std::span<const XRecipe> GetRecipeTableEx() { return kRecipesEx; }
