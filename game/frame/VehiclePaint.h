#pragma once
#include <vector>

#include "core/Math.h"

namespace busline {

class GameObject;
class MeshRenderer;

// A bus's body paint: the renderers of the objects named "Body" in it, and
// the colour stored for vehicle index v under "RedColor" v, "GreenColor" v,
// "BlueColor" v. The showroom and the gameplay scene paint with it.
class VehiclePaint {
public:
    VehiclePaint() = delete;

    static std::vector<MeshRenderer*> BodyRenderers(GameObject& vehicle);
    // The colour its body shows now (white without a body).
    static Color Current(GameObject& vehicle);
    static void Paint(GameObject& vehicle, const Color& color);
    static void Paint(const std::vector<MeshRenderer*>& body, const Color& color);

    static bool HasStored(int vehicle);
    static Color Stored(int vehicle);
    static void Store(int vehicle, const Color& color);
    // Paints `vehicle` with index `index`'s stored colour; false (unpainted)
    // when none is stored.
    static bool ApplyStored(GameObject& vehicle, int index);
};

}  // namespace busline
