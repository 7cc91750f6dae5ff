/*
 * Switches its own object off when the bound Deactivate operation is called.
 */
#include "frame/DeactiveSceneObject.h"

#include "core/GameObject.h"

namespace busline {

void DeactiveSceneObject::Deactivate() { gameObject().SetActive(false); }

void DeactiveSceneObject::Describe(TypeBuilder<DeactiveSceneObject>& t) { t.Op("Deactivate", &DeactiveSceneObject::Deactivate); }

}  // namespace busline
