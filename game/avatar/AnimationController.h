#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Animator;
class Rigidbody;
class ThirdPersonController;

// Feeds the avatar's ground speed and jump request to its animator.
class AnimationController : public Component {
public:
    Ref<Animator> target;
    Ref<Rigidbody> rigidbody;
    Ref<ThirdPersonController> controller;

    // The avatar's speed with its vertical part removed.
    float CharacterSpeed() const;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<AnimationController>& t);
};

}  // namespace busline
