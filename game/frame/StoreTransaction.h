#pragma once
#include <functional>

namespace busline {

// Runs `change` as one transaction on the running engine's progress store:
// its writes are saved together or not at all. False when they could not be
// saved (they then last for this run only).
class StoreTransaction {
public:
    StoreTransaction() = delete;
    static bool Run(const std::function<void()>& change);
};

}  // namespace busline
