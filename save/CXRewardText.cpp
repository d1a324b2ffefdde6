#include "save/CXRewardText.h"

#include "host/CXGameInBuy.h"

namespace CXRewardText {

namespace {

struct XTexts {
    const char* rewardTitle;
    const char* rewardGold;
    const char* rewardGem;
    const char* rewardLine;
    const char* purchase;
    const char* purchaseGem;
};

constexpr XTexts kEnglish = {
    "Congratulations!", "GOLD +", "GEM +", "You've earned your bonus for reward!",
    "Congratulations! \nSuccess Purchases. \n", "Gem +",
};
constexpr XTexts kKorean = {
    "축하합니다!", "골드 +", "젬 +", "보상 보너스를 받았습니다!",
    "축하합니다! \n구매 성공. \n", "젬 +",
};

const XTexts& texts() {
    const CXGameInBuy* host = CXGameInBuy::ms_pSingleton;
    return host && host->m_strCountryCode == "kr" ? kKorean : kEnglish;
}

// Thousands separators: 1234567 gives 1,234,567.
std::string grouped(int value) {
    const std::string digits = std::to_string(value);
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        out += digits[i];
        const std::size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

}  // namespace

XMessageBox Reward(bool gold, int amount) {
    const XTexts& t = texts();
    return {std::string(gold ? t.rewardGold : t.rewardGem) + grouped(amount) + "\n" + t.rewardLine, t.rewardTitle};
}

std::string Purchase(int gems) {
    const XTexts& t = texts();
    return std::string(t.purchase) + t.purchaseGem + grouped(gems);
}

}  // namespace CXRewardText
