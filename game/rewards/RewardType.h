#pragma once

namespace busline {

// What a daily reward or a gift card gives.
enum class RewardType { Product = 0, Coins = 1, Diamonds = 2 };

}  // namespace busline
