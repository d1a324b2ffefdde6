#pragma once

#include <cstdint>
#include <string>

namespace server {

// The 50 user-info keys the game exchanges, by number: 0 "UserID" and
// 12 "MyNickName" are texts, every other key a 32-bit integer.
namespace keys {

constexpr int kUserID = 0;
constexpr int kDiamond = 1;
constexpr int kHiscore = 7;
constexpr int kHistage = 8;
constexpr int kMyCharacter = 9;
constexpr int kMyPet = 10;
constexpr int kMyNickName = 12;
constexpr int kCount = 50;

// The key's name, which is also its answer key and its database column;
// empty outside 0..kCount - 1.
const std::string& Name(int key);

bool IsText(int key);

// What a new player starts with: 5 gems, 5 hearts, hero 1 and pet 13 owned
// at level 1 and chosen; 0 for the rest and for the text keys.
std::int32_t StartValue(int key);

}  // namespace keys
}  // namespace server
