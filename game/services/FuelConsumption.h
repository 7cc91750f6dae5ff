#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// The bus's tank: drains by time alone once the player is seated, shows on
// the fuel gauge, warns once below half and fails the level when empty.
class FuelConsumption : public Component {
public:
    Ref<GameplayController> gpController;
    float Fuel = 0.0f;
    float maxValue = 100.0f;

    static constexpr float kDrainStep = 0.05f;
    static constexpr float kNormalInterval = 1.5f;
    static constexpr float kHeavyInterval = 1.0f;
    static constexpr float kWarningBelow = 50.0f;

    void Awake() override;
    void OnEnable() override;

    void StartComsumption();
    void StartHeavyComsumption();
    void StopHeavyComsumption();
    // Refills the tank and the gauge (the fuel station).
    void Refill();

    static void Describe(TypeBuilder<FuelConsumption>& t);

private:
    void FuelComsumption();
    void HeavyFuelComsumption();
    void Drain();
    void CheckForWarning();
    void ShowOnGauge();

    bool filled_ = false;
};

}  // namespace busline
