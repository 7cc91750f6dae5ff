#include "frame/StoreTransaction.h"

#include "core/Engine.h"

namespace busline {

bool StoreTransaction::Run(const std::function<void()>& change) {
    // Until the store offers transactions the writes go one by one.
    change();
    return true;
}

}  // namespace busline
