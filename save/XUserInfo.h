#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A hero's or pet's levels. iAPLV 0 means not owned; 1 or more is the power
// level of an owned one. iHPLV is a hero's energy level (a pet copies it
// into battle unchanged).
struct XFileLevel {
    std::int32_t iAPLV = 0;
    std::int32_t iHPLV = 0;
};

// The player's progress and wallet: the live block of the game server and
// the body of the progress file, byte for byte (little-endian, no padding).
// The server exchanges its fields by the key numbers of XServerInfoString.
struct XUserInfo {
    static constexpr int ID_TEXT_SIZE = 64;  // bytes, terminator included
    static constexpr int ID_CHARACTER_MAX = 8;
    static constexpr int ID_PET_MAX = 21;

    XUserInfo();

    // The integer field behind server key `key` (1..11, 13..49); nullptr for
    // the text keys 0 and 12 and for any other number.
    std::int32_t* GetKeyValue(int key);

    // Copies at most 63 bytes of `text` and zero-fills the rest.
    static void CopyText(char (&field)[ID_TEXT_SIZE], const std::string& text);

    char m_szUserID[ID_TEXT_SIZE] = {};
    std::int32_t m_iDiamond = 0;
    std::int32_t m_iGold = 0;
    std::int32_t m_iHeart = 0;
    std::int32_t m_iHeartTime = 0;  // Unix seconds the next refill counts from; 0 = none running
    std::int32_t m_iPoint = 0;
    std::int32_t m_iPointTime = 0;  // day stamp of the last daily bonus; 0 = never
    std::int32_t m_iHiscore = 0;
    std::int32_t m_iHistage = 0;
    std::int32_t m_iMyCharacter = 0;
    std::int32_t m_iMyPet = 0;
    std::int32_t m_iGameReward = 0;  // one decimal digit per one-time reward
    XFileLevel m_XCharactorLevel[ID_CHARACTER_MAX] = {};
    XFileLevel m_XPetLevel[ID_PET_MAX] = {};
    std::int32_t m_iMyRanking = 0;
    char m_szMyNickName[ID_TEXT_SIZE] = {};
};

// The block is stored as its memory image; these pin the layout.
static_assert(sizeof(XFileLevel) == 8);
static_assert(sizeof(XUserInfo) == 408);
static_assert(offsetof(XUserInfo, m_iDiamond) == 64);
static_assert(offsetof(XUserInfo, m_iGameReward) == 104);
static_assert(offsetof(XUserInfo, m_XCharactorLevel) == 108);
static_assert(offsetof(XUserInfo, m_XPetLevel) == 172);
static_assert(offsetof(XUserInfo, m_iMyRanking) == 340);
static_assert(offsetof(XUserInfo, m_szMyNickName) == 344);
