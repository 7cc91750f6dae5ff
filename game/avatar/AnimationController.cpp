/*
 * Passes movement to the animator each update: the speed over the ground as "Speed" and, when
 * there is a controller, its jump flag as "jump".
 */
#include "avatar/AnimationController.h"

#include "anim/Animator.h"
#include "avatar/ThirdPersonController.h"
#include "bodies/Rigidbody.h"
#include "core/GameObject.h"

namespace busline {

void AnimationController::Describe(TypeBuilder<AnimationController>& t) {
    t.Field("target", &AnimationController::target)
        .Field("rigidbody", &AnimationController::rigidbody)
        .Field("controller", &AnimationController::controller);
}

void AnimationController::Start() {
    // Fills in only the references left unset, so ones assigned beforehand win.
    if (!target) target = gameObject().GetComponent<Animator>();
    if (!rigidbody) rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!controller) controller = gameObject().GetComponent<ThirdPersonController>();
}

// Gives 0 without a rigidbody; a velocity of (3, 7, 4) gives 5, so falling does not read as
// running.
float AnimationController::CharacterSpeed() const {
    if (!rigidbody) return 0.0f;
    Vec3 v = rigidbody->velocity();
    v.y = 0.0f;
    return glm::length(v);
}

void AnimationController::Update() {
    if (!target) return;
    target->SetFloat("Speed", CharacterSpeed());
    if (controller) target->SetBool("jump", controller->isJumping);
}

}  // namespace busline
