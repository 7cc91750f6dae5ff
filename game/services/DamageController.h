#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// The bus's condition on the damage gauge: every strike costs `DamageValue`;
// one the condition cannot absorb fails the level. Warns once below 40. The
// garage and the wash restore `maxValue`.
//
// A strike is the bus itself driving into something at `MinImpactSpeed` or
// more, measured at the point of contact: a tail swinging out in a turn
// strikes a post as surely as a bumper driven into it. Being brushed while
// standing, the driver on foot, the road or a kerb's top under the body and
// the moment after the bus is put somewhere (a reset, a level start, a stop's
// snap) never count.
class DamageController : public Component {
public:
    Ref<GameplayController> gpController;
    float maxValue = 100.0f;
    float DamageValue = 10.0f;
    float MinImpactSpeed = 1.0f;  // metres a second into the contact

    static constexpr float kWarningBelow = 40.0f;
    // A jump this long in one physics step is the bus being put somewhere.
    static constexpr float kTeleportMetres = 1.0f;
    static constexpr float kSettleSeconds = 2.0f;
    // Contacts pushing the bus up this much are the ground, not a crash.
    static constexpr float kGroundNormalY = 0.7f;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Whether the contact is a strike that wears the bus (and costs XP).
    bool IsStrike(const Collision& collision);
    // Why a contact is no strike ("under 1.0 m/s", "from below", ...); empty for a strike.
    std::string WhyNoStrike(const Collision& collision);
    // The bus's own velocity over the last physics step.
    Vec3 ownVelocity() const { return ownVelocity_; }
    // How fast the bus's body at `point` moves, its turning included.
    Vec3 VelocityAt(const Vec3& point) const;

    static void Describe(TypeBuilder<DamageController>& t);

private:
    void Track();
    void CheckForWarning();

    bool tracking_ = false;
    Vec3 lastPosition_{0.0f};
    Vec3 ownVelocity_{0.0f};
    Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 ownSpin_{0.0f};  // radians a second about each world axis
    double settledAt_ = 0.0;
};

}  // namespace busline
