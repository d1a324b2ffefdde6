/*
 * Checks the text tables and the choice of language behind them. GetLanguage turns a country code
 * into a language index, and the getters take that index with an entry number and return a C
 * string, empty where there is no text. The tests pin sample texts in both languages, the table
 * sizes and the fallbacks; the last one runs on the logging fixture because it also compares the
 * log lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/CXTextTables.h"
#include "data_fixtures.h"

namespace {

TEST(DataTexts, CountryCodeKrAloneSelectsKorean) {
    struct Case {
        const char* code;
        int language;
    };
    // The match is exact: other case, a trailing space, a shorter code or an empty one all end up
    // as English.
    const Case cases[] = {
        {"kr", ID_LANGUAGE_KR}, {"KR", ID_LANGUAGE_US}, {"ko", ID_LANGUAGE_US}, {"us", ID_LANGUAGE_US},
        {"", ID_LANGUAGE_US},   {"kr ", ID_LANGUAGE_US}, {"k", ID_LANGUAGE_US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetLanguage(c.code), c.language);
    }
    // The explicit length 4 keeps the zero byte and the x in the string; compared as a C string it
    // would pass for "kr".
    EXPECT_EQ(GetLanguage(std::string("kr\0x", 4)), ID_LANGUAGE_US) << "length counts, not a C string";
    EXPECT_STREQ(LanguageCodes[ID_LANGUAGE_KR], "kr");
    EXPECT_STREQ(LanguageCodes[ID_LANGUAGE_US], "us");
}

TEST(DataTexts, WithoutAHostBridgeTheTextsAreEnglish) {
    EXPECT_EQ(GetCurrentLanguage(), ID_LANGUAGE_US);
}

TEST(DataTexts, OneLanguageChoiceSwitchesEveryTable) {
    // The indices come from GetLanguage rather than the constants, so the whole path from code to
    // text is covered.
    const int kr = GetLanguage("kr");
    const int us = GetLanguage("us");
    EXPECT_STREQ(GetHeroText(0, kr).strName, "판");
    EXPECT_STREQ(GetHeroText(0, us).strName, "PAN");
    // The packaged table test searches the English text for "POW: " and "HP: " and compares the
    // numbers with the hero's record, so labels and values must change together.
    EXPECT_STREQ(GetHeroText(2, us).strDesc, "Type: B \nWP: Fire Arrow \nPOW: 2 \nHP: 4");
    EXPECT_STREQ(GetHeroText(1, kr).strDesc, "타입: C \nWP: 강철 주먹 \nPOW: 1 \nHP: 3");
    EXPECT_STREQ(GetPetText(9, kr).strName, "이상한 나라의 래빗");
    EXPECT_STREQ(GetPetText(8, us).strName, "Mr. Hamster");
    EXPECT_STREQ(GetPetText(12, us).strDesc,
                 "Type: B \nMagnetic range: 200 \n \nPlayer gained gold or \nitems easily.");
    EXPECT_STREQ(GetBoostText(4, us), "When Player runs \nout of Energy, \nLife +1.");
    EXPECT_STREQ(GetBoostText(2, kr), "스코어를 두배로! \n스타트시 자동으로 장착.");
    EXPECT_STREQ(GetShopMessage(0, us), "Not enough GEMS \nYou move to GEM shop.");
    EXPECT_STREQ(GetShopMessage(10, kr), "축하합니다! \n구매 완료! \n새로운 펫을 획득하였습니다.");
    EXPECT_STREQ(GetShopMessage(6, us), "Congratulations! \nPlayer's POW Level Up! \nPOW +1");
}

TEST(DataTexts, PetsWithoutTexts) {
    for (int language = 0; language < ID_LANGUAGE_MAX; ++language) {
        // Entries 0 to 7 are within the table, so these blanks are stored data and not the out of
        // range fallback.
        for (int pet = 0; pet < 8; ++pet) {
            EXPECT_STREQ(GetPetText(pet, language).strName, "");
            EXPECT_STREQ(GetPetText(pet, language).strDesc, "");
        }
        EXPECT_STREQ(GetPetText(10, language).strName, "");
        // Includes pet 10, which has a description although its name is empty.
        for (int pet = 8; pet < ID_PET_TEXT_MAX; ++pet) EXPECT_NE(GetPetText(pet, language).strDesc[0], '\0');
    }
    EXPECT_STREQ(GetPetText(10, ID_LANGUAGE_US).strDesc, "Type: C \n");
    EXPECT_STREQ(GetPetText(10, ID_LANGUAGE_KR).strDesc, "타입: C \n");
}

// Pets are left out of the comparison between languages because their blank entries are equal in
// both.
TEST(DataTexts, BothLanguagesHoldEveryEntry) {
    EXPECT_EQ(std::size(HeroTexts[0]), 3u);
    EXPECT_EQ(std::size(PetTexts[0]), 14u);
    EXPECT_EQ(std::size(BoostTexts[0]), 6u);
    EXPECT_EQ(std::size(ShopMessages[0]), 11u);
    // The twins differ wherever there is text to translate.
    for (int i = 0; i < ID_HERO_TEXT_MAX; ++i) EXPECT_STRNE(HeroTexts[0][i].strName, HeroTexts[1][i].strName);
    for (int i = 0; i < ID_BOOST_TEXT_MAX; ++i) EXPECT_STRNE(BoostTexts[0][i], BoostTexts[1][i]);
    for (int i = 0; i < ID_SHOP_MESSAGE_MAX; ++i) EXPECT_STRNE(ShopMessages[0][i], ShopMessages[1][i]);
}

class DataTextsLog : public datatest::DataTest {};

TEST_F(DataTextsLog, OutOfRangeGivesEmptyTextsAndABadLanguageEnglish) {
    // 3 is the first index past the three heroes, as 6 and 11 are for the boosts and shop messages
    // below.
    EXPECT_STREQ(GetHeroText(3, ID_LANGUAGE_US).strName, "");
    EXPECT_STREQ(GetPetText(-1, ID_LANGUAGE_KR).strDesc, "");
    EXPECT_STREQ(GetBoostText(6, ID_LANGUAGE_US), "");
    EXPECT_STREQ(GetShopMessage(11, ID_LANGUAGE_KR), "");
    // A bad language is replaced silently: the log expected below has no line for 7 or -1.
    EXPECT_STREQ(GetHeroText(1, 7).strName, "IRON");
    EXPECT_STREQ(GetShopMessage(1, -1), "Not enough GOLD \nYou move to GOLD shop.");
    // Compares the whole log, so order, trailing spaces and the absence of further lines all
    // count.
    EXPECT_EQ(m_log, (std::vector<std::string>{"Error HeroTexts index 3 ", "Error PetTexts index -1 ",
                                               "Error BoostTexts index 6 ", "Error ShopMessages index 11 "}));
}

}  // namespace
