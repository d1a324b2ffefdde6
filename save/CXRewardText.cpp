/*
 * Builds the reward and purchase texts by picking the current language's row from one constant
 * table and joining its pieces with the amount formatted by GetComma.
 */
#include "save/CXRewardText.h"

#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"

namespace CXRewardText {

namespace {

// The rows of kTexts fill these members by position, so a reordered member needs both rows
// reordered too.
struct XTexts {
    const char* rewardTitle;
    const char* rewardGold;
    const char* rewardGem;
    const char* rewardLine;
    const char* purchase;
    const char* purchaseGem;
};

// By language: ID_LANGUAGE_KR, ID_LANGUAGE_US.
constexpr XTexts kTexts[ID_LANGUAGE_MAX] = {
    {"축하합니다!", "골드 +", "젬 +", "보상 보너스를 받았습니다!", "축하합니다! \n구매 성공. \n", "젬 +"},
    {"Congratulations!", "GOLD +", "GEM +", "You've earned your bonus for reward!",
     "Congratulations! \nSuccess Purchases. \n", "Gem +"},
};

const XTexts& texts() { return kTexts[GetCurrentLanguage()]; }

}  // namespace

XMessageBox Reward(bool gold, int amount) {
    const XTexts& t = texts();
    // The initializer follows the member order of XMessageBox: text first, then title.
    return {std::string(gold ? t.rewardGold : t.rewardGem) + CXSystemFiles::GetComma(amount) + "\n" + t.rewardLine,
            t.rewardTitle};
}

std::string Purchase(int gems) {
    const XTexts& t = texts();
    return std::string(t.purchase) + t.purchaseGem + CXSystemFiles::GetComma(gems);
}

}  // namespace CXRewardText
