/*
 * Finds a bus's body renderers, recolours them, and keeps one colour per vehicle index in
 * Progress. ApplyStored joins the two halves: it looks up the index, rebuilds the colour and
 * paints the bus found in the scene.
 */
#include "frame/VehiclePaint.h"

#include "core/GameObject.h"
#include "frame/Progress.h"
#include "render/MeshRenderer.h"

namespace busline {
namespace {
// Searches depth first below `at`; the starting object's own name is not tested. A "Body" without
// a renderer adds nothing, but its children are still searched.
void CollectBodies(Transform& at, std::vector<MeshRenderer*>& out) {
    for (Transform* child : at.children()) {
        if (child->gameObject().name() == "Body")
            if (auto* renderer = child->gameObject().GetComponent<MeshRenderer>()) out.push_back(renderer);
        CollectBodies(*child, out);
    }
}
}  // namespace

std::vector<MeshRenderer*> VehiclePaint::BodyRenderers(GameObject& vehicle) {
    std::vector<MeshRenderer*> body;
    CollectBodies(vehicle.transform(), body);
    return body;
}

Color VehiclePaint::Current(GameObject& vehicle) {
    const auto body = BodyRenderers(vehicle);
    return body.empty() ? Color{1.0f, 1.0f, 1.0f, 1.0f} : body.front()->currentMaterial().color;
}

void VehiclePaint::Paint(const std::vector<MeshRenderer*>& body, const Color& color) {
    for (MeshRenderer* renderer : body) {
        Material& own = renderer->ownMaterial();
        // Alpha stays the material's own, so the 1.0 that Stored fills in never reaches the bus.
        own.color = Color{color.r, color.g, color.b, own.color.a};
    }
}

void VehiclePaint::Paint(GameObject& vehicle, const Color& color) { Paint(BodyRenderers(vehicle), color); }

// Red alone stands for the whole colour, which holds because Store writes all three channels.
bool VehiclePaint::HasStored(int vehicle) { return Progress::HasRedColor(vehicle); }

Color VehiclePaint::Stored(int vehicle) {
    return Color{Progress::RedColor(vehicle), Progress::GreenColor(vehicle), Progress::BlueColor(vehicle), 1.0f};
}

void VehiclePaint::Store(int vehicle, const Color& color) {
    Progress::SetRedColor(vehicle, color.r);
    Progress::SetGreenColor(vehicle, color.g);
    Progress::SetBlueColor(vehicle, color.b);
}

bool VehiclePaint::ApplyStored(GameObject& vehicle, int index) {
    if (!HasStored(index)) return false;
    Paint(vehicle, Stored(index));
    return true;
}

}  // namespace busline
