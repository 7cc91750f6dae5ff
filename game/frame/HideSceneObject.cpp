/*
 * Offers one operation, registered by name, that deactivates the whole object, not just this
 * component.
 */
#include "frame/HideSceneObject.h"

#include "core/GameObject.h"

namespace busline {

void HideSceneObject::HideObject() { gameObject().SetActive(false); }

void HideSceneObject::Describe(TypeBuilder<HideSceneObject>& t) { t.Op("HideObject", &HideSceneObject::HideObject); }

}  // namespace busline
