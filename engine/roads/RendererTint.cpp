/*
 * On Awake, copies its colour into its object's MeshRenderer material, if there is one.
 */
#include "roads/RendererTint.h"

#include "core/GameObject.h"
#include "render/MeshRenderer.h"

namespace busline {

void RendererTint::Awake() {
    if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) renderer->ownMaterial().color = color;
}

}  // namespace busline
