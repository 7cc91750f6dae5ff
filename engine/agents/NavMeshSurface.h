#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class NavMeshInput;

// Geometry the navigation mesh is built from: a box (its top face walkable,
// or the whole box an obstacle), in the object's local frame.
class NavMeshSurface : public Component {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f, 0.1f, 1.0f};
    bool walkable = true;  // false: an obstacle carved out of the walkable ground

    void AddTo(NavMeshInput& input) const;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshSurface>& t);
};

}  // namespace busline
