#pragma once

#include <string>

// The congratulation texts of one-time rewards and gem purchases, in the
// player's language (Korean when the host reports the country code "kr").
namespace CXRewardText {

struct XMessageBox {
    std::string text;
    std::string title;
};

// The box of a granted reward: `gold` tells the currency, `amount` is shown
// with thousands separators.
XMessageBox Reward(bool gold, int amount);

// The message popup after a gem purchase.
std::string Purchase(int gems);

}  // namespace CXRewardText
