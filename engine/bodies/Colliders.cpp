/*
 * Converts each collider's authored size and the scale it is given into the shape handed to
 * physics. Absolute scales stop mirroring from turning a box, sphere or capsule size negative,
 * while a mesh keeps the sign in its vertices.
 */
#include "bodies/Colliders.h"

#include <cmath>

#include "bodies/PhysicsSystem.h"
#include "core/World.h"

namespace busline {

// A side of 2 at scale -3 is 6 long and is passed on as its half, 3.
ShapeDesc BoxCollider::MakeShape(const Vec3& scale) const { return BoxShape{glm::abs(size * scale) * 0.5f}; }

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }

ShapeDesc SphereCollider::MakeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    return SphereShape{radius * std::max({s.x, s.y, s.z})};
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("radius", &SphereCollider::radius); }

ShapeDesc CapsuleCollider::MakeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    // The height is kept to at least twice the radius, the room both round ends need: radius 0.5
    // and height 2 at scale (3, 1, 1) give 1.5 and 3.
    return CapsuleShape{r, std::max(height * s.y, 2.0f * r)};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    // Already in a world: rebuild now (an empty mesh may have been refused).
    if (gameObject().world() && isActiveAndEnabled()) PhysicsSystem::Of(world().engine()).Rehome(*this);
}

ShapeDesc MeshCollider::MakeShape(const Vec3& scale) const {
    MeshShape mesh;
    mesh.vertices.reserve(vertices.size());
    for (const Vec3& v : vertices) mesh.vertices.push_back(v * scale);
    mesh.indices.assign(indices.begin(), indices.end());
    return mesh;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

}  // namespace busline
