/*
 * Turns a box into navigation mesh input, either an obstacle or the two triangles of its top face.
 * NavigationSystem gathers these when it rebuilds, and is told whenever a surface is enabled or
 * disabled.
 */
#include "agents/NavMeshSurface.h"

#include "agents/NavigationSystem.h"
#include "core/Engine.h"
#include "nav/NavMeshInput.h"

namespace busline {

void NavMeshSurface::AddTo(NavMeshInput& input) const {
    const Transform& t = transform();
    // The absolute value keeps a mirrored scale from giving negative extents: size 2 at scale -3
    // gives 3.
    const Vec3 half = size * glm::abs(t.lossyScale()) * 0.5f;
    const Vec3 c = t.TransformPoint(center);
    const Vec3 f = t.forward();
    // Heading about the vertical axis: forward (1, 0, 0) gives 90 degrees, in radians.
    const float yaw = std::atan2(f.x, f.z);
    if (!walkable) {
        input.AddObstacleBox(c, half, yaw);
        return;
    }
    // The top face, as upward-facing triangles in world space.
    const Vec3 r = t.right() * half.x, fw = f * half.z, top = c + Vec3(0, half.y, 0);
    // The order sets the winding: with right on x and forward on z, the first two edges' cross
    // product points up. Reversing it would turn the face downward.
    const Vec3 corners[4] = {top - r - fw, top - r + fw, top + r + fw, top + r - fw};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    input.AddWalkable(corners, indices);
}

void NavMeshSurface::OnEnable() { NavigationSystem::Of(world().engine()).SurfacesChanged(); }
void NavMeshSurface::OnDisable() { NavigationSystem::Of(world().engine()).SurfacesChanged(); }

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
    t.Field("center", &NavMeshSurface::center).Field("size", &NavMeshSurface::size).Field("walkable", &NavMeshSurface::walkable);
}

}  // namespace busline
