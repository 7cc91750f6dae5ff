/*
 * Hands queued input to the handler from a swapped-out buffer, so pushes during delivery cannot
 * disturb the loop.
 */
#include "core/InputQueue.h"

#include <utility>

namespace busline {

void InputQueue::Deliver() {
    delivering_.clear();
    std::swap(delivering_, pending_);
    if (handler_) {
        for (const InputEvent& e : delivering_) handler_(e);
    }
    delivering_.clear();
    if (afterDelivery_) afterDelivery_();
}

}  // namespace busline
