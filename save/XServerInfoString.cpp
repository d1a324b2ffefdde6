/*
 * Builds the table of key names once and looks names up in it by number.
 */
#include "save/XServerInfoString.h"

#include <array>

#include "save/XUserInfo.h"

namespace {

std::array<std::string, XServerInfoString::ID_STRING_MAX> makeKeys() {
    std::array<std::string, XServerInfoString::ID_STRING_MAX> keys = {
        "UserID",     "Diamond",  "Gold",        "Heart",  "HeartTime",  "Point",      "PointTime",
        "Hiscore",    "Histage",  "MyCharacter", "MyPet",  "GameReward", "MyNickName",
    };
    for (int c = 0; c < XUserInfo::ID_CHARACTER_MAX; ++c) {
        // Hero keys alternate: c = 2 fills entry 17 with "CharactorAP3" and entry 18 with
        // "CharactorHP3".
        keys[XServerInfoString::ID_CHARACTOR_AP1 + 2 * c] = "CharactorAP" + std::to_string(c + 1);
        keys[XServerInfoString::ID_CHARACTOR_AP1 + 2 * c + 1] = "CharactorHP" + std::to_string(c + 1);
    }
    for (int p = 0; p < XUserInfo::ID_PET_MAX; ++p)
        keys[XServerInfoString::ID_PET_AP1 + p] = "PetAP" + std::to_string(p + 1);
    return keys;
}

}  // namespace

const std::string& XServerInfoString::Key(int index) {
    static const std::array<std::string, ID_STRING_MAX> keys = makeKeys();
    // The result is a reference, so the empty answer needs static storage just like the table.
    static const std::string none;
    if (index < 0 || index >= ID_STRING_MAX) return none;
    return keys[index];
}
