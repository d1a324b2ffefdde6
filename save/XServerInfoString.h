#pragma once

#include <string>

// The user-info keys the game server knows, by number. Message 3 of the game
// server names a field by this number; the server's answers name it by text.
struct XServerInfoString {
    enum {
        ID_USERID = 0,
        ID_DIAMOND = 1,
        ID_GOLD = 2,
        ID_HEART = 3,
        ID_HEARTTIME = 4,
        ID_POINT = 5,
        ID_POINTTIME = 6,
        ID_HISCORE = 7,
        ID_HISTAGE = 8,
        ID_MYCHARACTER = 9,
        ID_MYPET = 10,
        ID_GAMEREWARD = 11,
        ID_MYNICKNAME = 12,
        ID_CHARACTOR_AP1 = 13,  // hero c: AP at 13 + 2c, HP at 14 + 2c
        ID_PET_AP1 = 29,        // pet p: AP at 29 + p
        ID_STRING_MAX = 50,
    };

    // "UserID", "Diamond", ..., "CharactorAP1", "CharactorHP1", ...,
    // "PetAP21"; empty outside 0..ID_STRING_MAX - 1.
    static const std::string& Key(int index);
};
