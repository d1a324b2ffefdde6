/*
 * Maps key numbers to names and start values. The first 13 names are written out, and the hero and
 * pet names are generated from the layout constants; the database columns and the answers both
 * follow this numbering.
 */
#include "server/UserKeys.h"

#include <array>

namespace server::keys {

namespace {

constexpr int kFirstHeroKey = 13;  // hero c: power at 13 + 2c, energy at 14 + 2c
constexpr int kHeroCount = 8;
constexpr int kFirstPetKey = 29;  // pet p: power at 29 + p
constexpr int kPetCount = 21;
// Heroes fill 13 to 28 and pets 29 to 49, so the blocks meet without a gap and end at kCount = 50.
static_assert(kFirstPetKey == kFirstHeroKey + 2 * kHeroCount && kCount == kFirstPetKey + kPetCount);

constexpr int kStartHero = 1;
constexpr int kStartPet = 13;

struct Start {
    int key;
    std::int32_t value;
};
// Keys not listed start at 0. Hero 1 owns keys 15 and 16, pet 13 owns key 42.
constexpr Start kStart[] = {
    {kDiamond, 5},
    {3, 5},  // hearts
    {kMyCharacter, kStartHero},
    {kMyPet, kStartPet},
    {kFirstHeroKey + 2 * kStartHero, 1},
    {kFirstHeroKey + 2 * kStartHero + 1, 1},
    {kFirstPetKey + kStartPet, 1},
};

std::array<std::string, kCount> makeNames() {
    std::array<std::string, kCount> names = {
        "UserID",  "Diamond", "Gold",        "Heart", "HeartTime",  "Point",      "PointTime",
        "Hiscore", "Histage", "MyCharacter", "MyPet", "GameReward", "MyNickName",
    };
    for (int c = 0; c < kHeroCount; ++c) {
        // Indexes count from 0 but names from 1: hero 1 has its power in key 15, named
        // "CharactorAP2".
        names[kFirstHeroKey + 2 * c] = "CharactorAP" + std::to_string(c + 1);
        names[kFirstHeroKey + 2 * c + 1] = "CharactorHP" + std::to_string(c + 1);
    }
    for (int p = 0; p < kPetCount; ++p) names[kFirstPetKey + p] = "PetAP" + std::to_string(p + 1);
    return names;
}

}  // namespace

const std::string& Name(int key) {
    // Built once, on the first call, and kept until exit, so the returned references stay valid.
    static const std::array<std::string, kCount> names = makeNames();
    static const std::string none;
    return key >= 0 && key < kCount ? names[key] : none;
}

bool IsText(int key) { return key == kUserID || key == kMyNickName; }

std::int32_t StartValue(int key) {
    for (const Start& start : kStart)
        if (start.key == key) return start.value;
    return 0;
}

}  // namespace server::keys
