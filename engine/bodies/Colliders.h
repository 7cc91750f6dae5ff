#pragma once
#include <cstdint>
#include <vector>

#include "bodies/Collider.h"

namespace busline {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};
    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    ShapeDesc MakeShape(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    ShapeDesc MakeShape(const Vec3& scale) const override;
};

// Upright capsule (along the object's Y axis).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    ShapeDesc MakeShape(const Vec3& scale) const override;
};

// Static triangles (roads, ground). Set the mesh before the collider is enabled
// or call Rebuild after changing it.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    void SetMesh(std::vector<Vec3> v, std::vector<int> i);
    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    ShapeDesc MakeShape(const Vec3& scale) const override;
    bool CanBeDynamic() const override { return false; }
};

}  // namespace busline
