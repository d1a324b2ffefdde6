#pragma once

// The battle's sprite slots that both the battle view (which loads them) and
// the world (which draws from them) name. Catalogue rows whose slot is one
// fixed number keep it in the recipe tables.
namespace BattleSlot {

constexpr int kBandNear = 0;      // the zone's near background band (backgnd NN_01)
constexpr int kBandFar = 1;       // its far band (backgnd NN_02)
constexpr int kHero = 4;          // + the hero index
constexpr int kEnemy = 7;         // + the enemy code (= object id - CXIDObject::ID_ENEMY_OFFSET)
constexpr int kPet = 113;         // + the pet index
constexpr int kBox = 126;         // + the box number
constexpr int kBoxObject = 151;   // + the box object number
constexpr int kTiles = 175;
constexpr int kFxCommon = 184;    // jump dust, auras, pickups
constexpr int kFxSparkle = 185;   // the random sparkles
constexpr int kCoin = 198;
constexpr int kEffective = 199;   // + the effect item number
constexpr int kCount = 219;

}  // namespace BattleSlot
