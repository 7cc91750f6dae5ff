#pragma once
#include <functional>

#include "core/Component.h"

namespace busline {

// A point in the frame's order of updates for a replay to act at: the
// recorder puts one before the autopilot and one after it on the pilot's
// object, the player one in their place, so what the pilot did is seen and
// done again at the same moment of the frame.
class ReplaySlot : public Component {
public:
    std::function<void()> onUpdate;

    void Update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace busline
