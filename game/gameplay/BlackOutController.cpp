/*
 * Deactivates the overlay's object; OnEnable schedules this call and OnDisable cancels it.
 */
#include "gameplay/BlackOutController.h"

#include "core/GameObject.h"

namespace busline {

void BlackOutController::HideBlackOUT() { gameObject().SetActive(false); }

}  // namespace busline
