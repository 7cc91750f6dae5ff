/*
 * A "Player" object entering the trigger enables the shutter's animator; nothing here disables it
 * again, so later entries change nothing.
 */
#include "services/GarageController.h"

#include "anim/Animator.h"
#include "bodies/Collider.h"
#include "core/GameObject.h"

namespace busline {

void GarageController::OnTriggerEnter(Collider& other) {
    if (Shutter && other.gameObject().CompareTag("Player")) Shutter->setEnabled(true);
}

void GarageController::Describe(TypeBuilder<GarageController>& t) { t.Field("Shutter", &GarageController::Shutter); }

}  // namespace busline
