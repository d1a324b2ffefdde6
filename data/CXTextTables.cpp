/*
 * Holds the texts as constant tables indexed first by language and then by entry number, and hands
 * them out through four getters that share one bounds-checked lookup. A country code becomes a
 * language number in GetLanguage, and callers pass that number to the getters with the entry they
 * want. A bad entry number ends in empty text and a log line, a bad language number silently in
 * English, so a getter never returns a null pointer. The texts live as long as the program, and
 * callers neither free nor change them.
 */
#include "data/CXTextTables.h"

#include "platform/Log.h"

// The position of a code is its language number, and the rows of each table below follow the same
// order. Moving a code without moving the rows would show the wrong language.
const char* const LanguageCodes[ID_LANGUAGE_MAX] = {"kr", "us"};

// Heroes by hero number.
const XTextPair HeroTexts[ID_LANGUAGE_MAX][ID_HERO_TEXT_MAX] = {
    {  // Korean
        {"판", "타입: C+ \nWP: 강철 검 \nPOW: 1 \nHP: 4"},
        {"아이언", "타입: C \nWP: 강철 주먹 \nPOW: 1 \nHP: 3"},
        {"아틀라스", "타입: B \nWP: 파이어 애로우 \nPOW: 2 \nHP: 4"},
    },
    {  // English
        {"PAN", "Type: C+ \nWP: Iron Sword \nPOW: 1 \nHP: 4"},
        {"IRON", "Type: C \nWP: Iron Punch \nPOW: 1 \nHP: 3"},
        {"ATLAS", "Type: B \nWP: Fire Arrow \nPOW: 2 \nHP: 4"},
    },
};

// Pets by pet number; the first eight have no texts, pet 10 has no name.
const XTextPair PetTexts[ID_LANGUAGE_MAX][ID_PET_TEXT_MAX] = {
    {  // Korean
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"햄톨이", "타입: C+ \nGold +1% \n \n최종 합산 골드를 +1% \n추가 획득할 수 있습니다."},
        {"이상한 나라의 래빗", "타입: C+ \nTimer +10% \n \n주인공 시간을 늘려줍니다."},
        {"", "타입: C \n"},
        {"슈퍼독", "타입: B+ \nHP +1 \nScore +1% \n \n주인공 체력을 +1 \n증가해줍니다. \n스코어를 +1% 씩 \n증가해줍니다."},
        {"블루 버드", "타입: B \nMagnetic range: 200 \n \n아이템, 골드를 자석으로 \n흡수할 수 있습니다."},
        {"캣츠", "타입: C \nScore +1% \n \n스코어를 +1% 씩 \n증가해 줍니다."},
    },
    {  // English
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"Mr. Hamster", "Type: C+ \nGold +1% \n \nGold gained from \nthe run is total +1%"},
        {"Wonderland", "Type: C+ \nTimer +10% \n \nPlayer's time \nlasts longer."},
        {"", "Type: C \n"},
        {"Super Dog", "Type: B+ \nHP +1 \nScore +1% \n \nPlayer's Energy \nincreased by 1. \nScore gained from \nthe run is +1% \nall the time."},
        {"Blue Bird", "Type: B \nMagnetic range: 200 \n \nPlayer gained gold or \nitems easily."},
        {"Cats", "Type: C \nScore +1% \n \nScore gained from \nthe run is +1% \nall the time."},
    },
};

// The shop's boost items by item number.
const char* const BoostTexts[ID_LANGUAGE_MAX][ID_BOOST_TEXT_MAX] = {
    {  // Korean
        "캐릭터 체력을 +1 \n올려줍니다. \n스타트시 자동으로 장착.",
        "캐릭터 시간을 늘려줍니다. \n스타트시 자동으로 장착.",
        "스코어를 두배로! \n스타트시 자동으로 장착.",
        "캐릭터 파워를 +1 \n올려줍니다. \n스타트시 자동으로 장착.",
        "캐릭터가 죽으면 1회 \n더 이어할 수 있습니다.",
        "마지막 존 클리어 지점부터 \n스타트 할 수 있습니다.",
    },
    {  // English
        "Player's Energy \nincreased by 1. \nBoost is activated \nautomatically.",
        "Player's time lasts longer. \nBoost is activated \nautomatically.",
        "Score gained from \nthe run is doubled. \nBoost is activated \nautomatically.",
        "Player's Power +1 Up. \nBoost is activated \nautomatically.",
        "When Player runs \nout of Energy, \nLife +1.",
        "Player can start \nin the last zone.",
    },
};

// Shop popups and congratulations, by the situation that shows them.
const char* const ShopMessages[ID_LANGUAGE_MAX][ID_SHOP_MESSAGE_MAX] = {
    {  // Korean
        "젬이 부족합니다. \n젬 구매창으로 이동합니다.",
        "골드가 부족합니다. \n골드 구매창으로 이동합니다.",
        "골드가 부족합니다. \n골드를 구매 하시겠습니까?",
        "하트가 부족합니다. \n하트를 구매 하시겠습니까?",
        "선택한 캐릭터를 구매하시겠습니까?",
        "선택한 펫을 구매하시겠습니까?",
        "축하합니다! \n캐릭터 파워가 레벨업 되었습니다! \nPOW +1",
        "축하합니다! \n캐릭터 체력이 레벨업 되었습니다! \nHP +1",
        "축하합니다! \n펫 능력이 레벨업 되었습니다! \nLV +1",
        "축하합니다! \n구매 완료! \n새로운 캐릭터를 획득하였습니다.",
        "축하합니다! \n구매 완료! \n새로운 펫을 획득하였습니다.",
    },
    {  // English
        "Not enough GEMS \nYou move to GEM shop.",
        "Not enough GOLD \nYou move to GOLD shop.",
        "Not enough GOLD \nDo you want to buy the GOLD?",
        "Not enough HEART \nDo you want to buy the Heart?",
        "Are you sure you want to \nbuy selected Player?",
        "Are you sure you want to \nbuy selected Pet?",
        "Congratulations! \nPlayer's POW Level Up! \nPOW +1",
        "Congratulations! \nPlayer's HP Level Up! \nHP +1",
        "Congratulations! \nPet's LV Level Up! \nLV +1",
        "Congratulations! \nSuccess Purchases. \nYou have new Player!",
        "Congratulations! \nSuccess Purchases. \nYou have new Pet!",
    },
};

namespace {

// GetHeroText and GetPetText return a reference, so the fallback has to outlive the call; a local
// pair would leave the caller with a dangling reference.
constexpr XTextPair kNoPair = {"", ""};

// Brings any number into the range of the first table dimension: 0 and 1 pass unchanged, while -1
// or 2 becomes ID_LANGUAGE_US. No log line is written for this.
int checkedLanguage(int language) {
    return (language >= 0 && language < ID_LANGUAGE_MAX) ? language : ID_LANGUAGE_US;
}

// Entry `index` of one language's table, or `none` when out of range.
template <typename T, int N>
const T& entry(const T (&table)[ID_LANGUAGE_MAX][N], int index, int language, const T& none,
               const char* name) {
    // N is deduced from the table passed in, so the bound follows the table's declared size and
    // cannot drift from it. With 14 pets, index 13 is the last one accepted and 14 returns `none`.
    // Pets 0 to 7 give empty texts as well, but as real entries and without a log line, so a
    // caller cannot tell the two cases apart by the text.
    if (index < 0 || index >= N) {
        pf::log("Error %s index %d ", name, index);
        return none;
    }
    // The index is known to be good here and the language is corrected inside the subscript, so
    // neither dimension can be read out of bounds.
    return table[checkedLanguage(language)][index];
}

}  // namespace

// Only the Korean code is compared; English is the fallback and its own code is never looked at. A
// further language would need a comparison here besides its rows in the tables.
int GetLanguage(const std::string& countryCode) {
    // Plain byte comparison: "KR" and "ko" give English.
    return countryCode == LanguageCodes[ID_LANGUAGE_KR] ? ID_LANGUAGE_KR : ID_LANGUAGE_US;
}

const XTextPair& GetHeroText(int index, int language) {
    return entry(HeroTexts, index, language, kNoPair, "HeroTexts");
}

const XTextPair& GetPetText(int index, int language) {
    return entry(PetTexts, index, language, kNoPair, "PetTexts");
}

const char* GetBoostText(int index, int language) {
    // The lookup takes its fallback by reference to the table's element type, here const char*.
    // Passing "" directly would be deduced as a char array and would not compile, hence the named
    // pointer.
    static const char* const none = "";
    return entry(BoostTexts, index, language, none, "BoostTexts");
}

const char* GetShopMessage(int index, int language) {
    static const char* const none = "";
    return entry(ShopMessages, index, language, none, "ShopMessages");
}
