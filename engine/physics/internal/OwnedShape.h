#pragma once
#include "physics/PhysicsTypes.h"

#include <memory>
#include <string>

class btCollisionShape;
class btTriangleMesh;

namespace busline::detail {

// A Bullet shape with whatever it borrows (a mesh's triangles).
class OwnedShape {
public:
    // Checks the description and builds its shape; `where` names the caller in errors.
    static OwnedShape Build(const ShapeDesc& desc, const std::string& where);

    OwnedShape(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btTriangleMesh> mesh);
    OwnedShape(OwnedShape&&) noexcept;
    OwnedShape& operator=(OwnedShape&&) = delete;
    ~OwnedShape();

    btCollisionShape& Get() const { return *shape_; }
    bool IsMesh() const { return mesh_ != nullptr; }

private:
    std::unique_ptr<btTriangleMesh> mesh_;  // outlives the shape that reads it
    std::unique_ptr<btCollisionShape> shape_;
};

}  // namespace busline::detail
