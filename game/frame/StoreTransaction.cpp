/*
 * Passes the callback to the current engine's preference store; the store argument goes unused.
 */
#include "frame/StoreTransaction.h"

#include "core/Engine.h"

namespace busline {

bool StoreTransaction::Run(const std::function<void()>& change) {
    return Engine::Current().prefs().Update([&](PreferenceStore&) { change(); });
}

}  // namespace busline
