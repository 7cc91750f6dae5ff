/*
 * Deactivates the whole object, whether the timer or a scene binding calls.
 */
#include "frame/HideAfterShown.h"

#include "core/GameObject.h"

namespace busline {

void HideAfterShown::Hide() { gameObject().SetActive(false); }

}  // namespace busline
