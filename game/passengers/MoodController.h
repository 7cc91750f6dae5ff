#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// The ride's mood, on the bus: full when the bus is made, a little less every
// second of game time whatever the player does; warns once below 45 and fails
// the level when empty. Only resting refills it.
class MoodController : public Component {
public:
    Ref<GameplayController> gpController;
    float MoodSwings = 0.0f;
    float maxValue = 100.0f;

    static constexpr float kDrainStep = 0.05f;
    static constexpr float kInterval = 1.0f;
    static constexpr float kWarningBelow = 45.0f;

    void Awake() override;
    void OnEnable() override;

    void StartChange();
    // Back to full (the rest stop).
    void Refill();

    static void Describe(TypeBuilder<MoodController>& t);

private:
    void Changing();
    void CheckForWarning();
    void ShowOnGauge();

    bool started_ = false;
};

}  // namespace busline
