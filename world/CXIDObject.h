#pragma once

// Object ids: the game's catalogue of things. CXCreateObj turns an id into
// a ready object; ids without a recipe create nothing.
class CXIDObject {
public:
    static constexpr int ID_NONE = 0;

    // Heroes 1 to 4 (object id = hero state iID).
    static constexpr int ID_PLAYER01 = 1;
    static constexpr int ID_PLAYER02 = 2;
    static constexpr int ID_PLAYER03 = 3;
    static constexpr int ID_PLAYER04 = 4;
    // The camera anchor that replaces a dead hero.
    static constexpr int ID_PLAYER_DEAD = 271;

    // Enemies: object id = ID_ENEMY_OFFSET + enemy state iID.
    static constexpr int ID_ENEMY_OFFSET = 4;
    static constexpr int ID_ENEMY01 = 5;
    static constexpr int ID_ENEMY_BOSS07 = 11;
    static constexpr int ID_ENEMY_BOSS20 = 24;

    // Pets: object id = ID_PET01 + the chosen pet index.
    static constexpr int ID_PET01 = 114;
    static constexpr int ID_PET09 = 122;  // gold pet
    static constexpr int ID_PET10 = 123;  // time pet
    static constexpr int ID_PET13 = 126;  // magnet pet
    static constexpr int ID_PET14 = 127;

    // Shots.
    static constexpr int ID_SHOOT_PLAYER = 128;  // the hero's weapon
    static constexpr int ID_SHOOT_BLAST_PLAYER = 176;
    static constexpr int ID_SHOOT_BLAST_ENEMY = 177;
    static constexpr int ID_SHOOT_ENEMY = 186;  // enemy-side shot configured by its maker

    // Boxes: object id = ID_BOX_OFFSET + object state iID.
    static constexpr int ID_BOX_OFFSET = 186;
    static constexpr int ID_BOX_CRATE = 198;
    static constexpr int ID_BOX_EXIT = 200;
    static constexpr int ID_BOX_BODY = 270;  // a character's solid body box

    // Map and background.
    static constexpr int ID_MAPTILE = 231;
    static constexpr int ID_SPAWNER = 232;
    static constexpr int ID_BACKGND01 = 233;
    static constexpr int ID_BACKGND04 = 236;

    // Effects.
    static constexpr int ID_FX_SHADOW = 241;
    static constexpr int ID_FX_SPARKLE = 246;
    static constexpr int ID_FX_SMOKE = 247;
    static constexpr int ID_FX_RAIN = 248;
    static constexpr int ID_FX_GENERAL = 249;  // the creator binds its sprite
    static constexpr int ID_FX_TEXT = 253;

    // Items: map item codes 1 to 500 give ID_ITEM_OFFSET + code.
    static constexpr int ID_ITEM_OFFSET = 253;
    static constexpr int ID_ITEM_COIN = 254;
    static constexpr int ID_ITEM_FOUNTAIN = 269;

    // One past the highest object id.
    static constexpr int ID_OBJECT_MAX = 272;
};
