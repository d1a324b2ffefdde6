/*
 * Gives a new player's block its starting values and finds the integer field behind a server key
 * number. Keys 1 to 11 go through a table of member pointers, while hero and pet keys are computed
 * from their offset in their range.
 */
#include "save/XUserInfo.h"

#include <algorithm>
#include <cstring>

#include "save/XServerInfoString.h"

namespace {

// Keys 1 to 11, in key order.
constexpr std::int32_t XUserInfo::*kNumberKeys[] = {
    &XUserInfo::m_iDiamond,   &XUserInfo::m_iGold,        &XUserInfo::m_iHeart,      &XUserInfo::m_iHeartTime,
    &XUserInfo::m_iPoint,     &XUserInfo::m_iPointTime,   &XUserInfo::m_iHiscore,    &XUserInfo::m_iHistage,
    &XUserInfo::m_iMyCharacter, &XUserInfo::m_iMyPet,     &XUserInfo::m_iGameReward,
};
constexpr int kFirstNumberKey = XServerInfoString::ID_DIAMOND;
constexpr int kFirstCharacterKey = XServerInfoString::ID_CHARACTOR_AP1;  // then AP and HP in turn per hero
constexpr int kFirstPetKey = XServerInfoString::ID_PET_AP1;
// These two checks keep the key ranges adjacent: 13 + 2 * 8 = 29 and 29 + 21 = 50. Changing an
// array size or a key alone stops the build.
static_assert(kFirstPetKey == kFirstCharacterKey + 2 * XUserInfo::ID_CHARACTER_MAX);
static_assert(XServerInfoString::ID_STRING_MAX == kFirstPetKey + XUserInfo::ID_PET_MAX);

// A new player: 5 gems, 5 hearts, hero 1 and pet 13 owned at level 1 and chosen.
constexpr std::int32_t kStartDiamond = 5;
constexpr std::int32_t kStartHeart = 5;
constexpr std::int32_t kStartCharacter = 1;
constexpr std::int32_t kStartPet = 13;

}  // namespace

XUserInfo::XUserInfo() {
    m_iDiamond = kStartDiamond;
    m_iHeart = kStartHeart;
    m_iMyCharacter = kStartCharacter;
    m_iMyPet = kStartPet;
    // Slots count from 0 but key names from 1, so slot 1 belongs to the key "CharactorAP2".
    m_XCharactorLevel[kStartCharacter] = {1, 1};
    m_XPetLevel[kStartPet] = {1, 1};
}

std::int32_t* XUserInfo::GetKeyValue(int key) {
    const int numberKeys = static_cast<int>(std::size(kNumberKeys));
    if (key >= kFirstNumberKey && key < kFirstNumberKey + numberKeys) return &(this->*kNumberKeys[key - kFirstNumberKey]);
    if (key >= kFirstCharacterKey && key < kFirstPetKey) {
        // Key 16 has offset 3: 3 / 2 selects slot 1 and the odd remainder selects iHPLV.
        XFileLevel& level = m_XCharactorLevel[(key - kFirstCharacterKey) / 2];
        return (key - kFirstCharacterKey) % 2 == 0 ? &level.iAPLV : &level.iHPLV;
    }
    if (key >= kFirstPetKey && key < kFirstPetKey + ID_PET_MAX) return &m_XPetLevel[key - kFirstPetKey].iAPLV;
    return nullptr;
}

void XUserInfo::CopyText(char (&field)[ID_TEXT_SIZE], const std::string& text) {
    // Clearing first wipes the tail of a longer old text and supplies the terminator, since the
    // copy stops one byte short of the field.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}
