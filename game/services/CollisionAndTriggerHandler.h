#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "ui/UiBinding.h"

namespace busline {

// Runs scene-bound actions when something with `comparingTag` touches the
// object: once per trigger entry and once per collision, each channel then
// resting for kRearmSeconds. With a destroy flag set it reacts only once.
class CollisionAndTriggerHandler : public Component {
public:
    std::string comparingTag = "PlayerCar";
    bool isCollisionToBeCalled = false;
    bool isDestroyAfterCollision = false;
    std::vector<UiBinding> collisionCallBack;
    bool isTriggerToBeCalled = false;
    bool isDestroyAfterTrigger = false;
    std::vector<UiBinding> triggerCallBack;

    static constexpr float kRearmSeconds = 3.0f;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeBuilder<CollisionAndTriggerHandler>& t);

private:
    void resetTriggerBool() { isTriggerToBeCalled = true; }
    void resetColliderBool() { isCollisionToBeCalled = true; }
};

}  // namespace busline
