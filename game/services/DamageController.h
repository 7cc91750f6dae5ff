#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// The bus's condition on the damage gauge: every new collision costs
// `DamageValue`; one the condition cannot absorb fails the level. Warns once
// below 40. The garage and the wash restore `maxValue`.
class DamageController : public Component {
public:
    Ref<GameplayController> gpController;
    float maxValue = 100.0f;
    float DamageValue = 10.0f;

    static constexpr float kWarningBelow = 40.0f;

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeBuilder<DamageController>& t);

private:
    void CheckForWarning();
};

}  // namespace busline
