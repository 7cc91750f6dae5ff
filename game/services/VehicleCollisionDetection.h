#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class InfoDisplay;

// Punishes contacts: a new strike (as the bus's DamageController judges it)
// costs trip XP (re-armed 1.5 s after a contact ends), and touching
// "GroundCollider" ground fails the level 1.2 s later.
class VehicleCollisionDetection : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<InfoDisplay> info;

    static constexpr int kContactXp = 10;
    static constexpr float kRearmSeconds = 1.5f;
    static constexpr float kGameOverSeconds = 1.2f;

    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    bool armed() const { return collided_; }

    static void Describe(TypeBuilder<VehicleCollisionDetection>& t);

private:
    bool Strikes(const Collision& collision);
    void DetectCollision();
    void SetCollider() { collided_ = true; }
    void GameOver();

    bool collided_ = true;
};

}  // namespace busline
