#pragma once
#include <string>

namespace busline {

// Adds a gift to the progress store (daily rewards and gift cards) and
// returns the line the player reads.
class RewardGrant {
public:
    RewardGrant() = delete;

    static std::string Coins(int amount);
    static std::string Diamonds(int amount);
    // One grant of product `id` of the settings' list. An id the list does not
    // have gives nothing (an error line) and an empty message.
    static std::string Product(int id);
};

}  // namespace busline
