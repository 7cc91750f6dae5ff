/*
 * An entry by a "Player" object deactivates one referenced object and enables the animator on
 * another; either reference may be empty, and neither change is undone here.
 */
#include "services/HideObjectOnTrigger.h"

#include "anim/Animator.h"
#include "bodies/Collider.h"

namespace busline {

void HideObjectOnTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (ObjectToHide) ObjectToHide->SetActive(false);
    if (Door)
        if (auto* animator = Door->GetComponent<Animator>()) animator->setEnabled(true);
}

void HideObjectOnTrigger::Describe(TypeBuilder<HideObjectOnTrigger>& t) {
    t.Field("ObjectToHide", &HideObjectOnTrigger::ObjectToHide).Field("Door", &HideObjectOnTrigger::Door);
}

}  // namespace busline
