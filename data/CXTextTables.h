#pragma once

#include <string>

// The lobby texts compiled into the game, each table once per language with
// the same length and order. Indices are fixed by the screens that use them.

// Languages, by their entry in LanguageCodes.
constexpr int ID_LANGUAGE_KR = 0;
constexpr int ID_LANGUAGE_US = 1;
constexpr int ID_LANGUAGE_MAX = 2;

constexpr int ID_HERO_TEXT_MAX = 3;
constexpr int ID_PET_TEXT_MAX = 14;
constexpr int ID_BOOST_TEXT_MAX = 6;
constexpr int ID_SHOP_MESSAGE_MAX = 11;

// A name and its description; UTF-8, "\n" breaks a line.
struct XTextPair {
    const char* strName;
    const char* strDesc;
};

extern const char* const LanguageCodes[ID_LANGUAGE_MAX];
extern const XTextPair HeroTexts[ID_LANGUAGE_MAX][ID_HERO_TEXT_MAX];
extern const XTextPair PetTexts[ID_LANGUAGE_MAX][ID_PET_TEXT_MAX];
extern const char* const BoostTexts[ID_LANGUAGE_MAX][ID_BOOST_TEXT_MAX];
extern const char* const ShopMessages[ID_LANGUAGE_MAX][ID_SHOP_MESSAGE_MAX];

// Korean for the country code "kr" exactly (case-sensitive); English for
// any other code, the empty one included.
int GetLanguage(const std::string& countryCode);
// The language of the country code the host bridge kept when it was
// created; English while there is no bridge.
int GetCurrentLanguage();

// Entry `index` in `language`. An index outside the table gives empty
// texts (and a log line); a language outside the tables gives English.
const XTextPair& GetHeroText(int index, int language);
const XTextPair& GetPetText(int index, int language);
const char* GetBoostText(int index, int language);
const char* GetShopMessage(int index, int language);
