/*
 * Keeps one watch per engine and uses a depth counter to tell an outer button press from those
 * nested in it.
 */
#include "ui/UiInputWatch.h"

#include <memory>

#include "core/Engine.h"

namespace busline {

UiInputWatch& UiInputWatch::Of(Engine& engine) {
    if (auto* existing = engine.system<UiInputWatch>()) return *existing;
    return engine.AddSystem(std::make_unique<UiInputWatch>());
}

UiInputWatch* UiInputWatch::Find(Engine& engine) { return engine.system<UiInputWatch>(); }

UiInputWatch::PressScope::PressScope(UiInputWatch* watch, Button& button) : watch_(watch) {
    if (!watch_) return;
    // The depth rises even with no listener set, so it matches the decrement in the destructor.
    if (watch_->pressDepth_++ == 0 && watch_->onPress) watch_->onPress(button);
}

UiInputWatch::PressScope::~PressScope() {
    if (watch_) --watch_->pressDepth_;
}

}  // namespace busline
