/*
 * Trigger contacts become a single open or closed state, which Set writes to the barrier's
 * animator as two opposite bools.
 */
#include "services/BarrierController.h"

#include "anim/Animator.h"

namespace busline {

void BarrierController::OnTriggerStay(Collider&) { Set(true); }

void BarrierController::OnTriggerExit(Collider&) { Set(false); }

void BarrierController::Set(bool open) {
    // Without a barrier or an animator on it, contacts change nothing.
    if (!Barrier) return;
    Animator* animator = Barrier->GetComponent<Animator>();
    if (!animator) return;
    animator->SetBool("Open", open);
    animator->SetBool("Close", !open);
}

void BarrierController::Describe(TypeBuilder<BarrierController>& t) { t.Field("Barrier", &BarrierController::Barrier); }

}  // namespace busline
