/*
 * Turns a shape description into a ready Bullet collision shape, or throws std::invalid_argument
 * naming the caller and the bad value. Build picks the Make overload for the variant's current
 * type; each overload checks its dimensions before anything reaches Bullet. A mesh also yields the
 * triangle storage its shape reads, and the returned OwnedShape holds both, so the two live and
 * move together.
 */
#include "physics/internal/OwnedShape.h"

#include "physics/internal/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace busline::detail {
namespace {

// Bullet's default convex margin; thinner boxes get a proportionally thinner one.
constexpr float kMaxBoxMargin = 0.04f;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void RequirePositive(float value, const std::string& where, const char* field) {
    // Written as a negated comparison so that NaN, for which value > 0 is false, is refused along
    // with zero and negatives.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Fail(where, std::string(field) + " must be positive and finite, got " + std::to_string(value));
    }
}

OwnedShape Make(const BoxShape& box, const std::string& where) {
    const Vec3 h = box.halfExtents;
    RequirePositive(h.x, where, "box halfExtents.x");
    RequirePositive(h.y, where, "box halfExtents.y");
    RequirePositive(h.z, where, "box halfExtents.z");
    auto shape = std::make_unique<btBoxShape>(ToBt(h));
    // A quarter of the thinnest half extent, capped: 0.1 gives 0.025, while 0.16 and up gives
    // 0.04. The margin lies inside the box, so its outer size stays the same.
    shape->setMargin(std::min(kMaxBoxMargin, 0.25f * std::min({h.x, h.y, h.z})));
    return OwnedShape(std::move(shape), nullptr);
}

OwnedShape Make(const SphereShape& sphere, const std::string& where) {
    RequirePositive(sphere.radius, where, "sphere radius");
    return OwnedShape(std::make_unique<btSphereShape>(sphere.radius), nullptr);
}

OwnedShape Make(const CapsuleShape& capsule, const std::string& where) {
    RequirePositive(capsule.radius, where, "capsule radius");
    if (!(capsule.height >= 2.0f * capsule.radius) || !std::isfinite(capsule.height)) {
        Fail(where, "capsule height " + std::to_string(capsule.height) +
                        " must be at least twice its radius " + std::to_string(capsule.radius));
    }
    // Bullet's capsule height leaves out the two round caps: height 1.8 with radius 0.3 gives a
    // cylinder of 1.2. The check above keeps this from going negative.
    const float cylinder = capsule.height - 2.0f * capsule.radius;
    return OwnedShape(std::make_unique<btCapsuleShape>(capsule.radius, cylinder), nullptr);
}

void CheckMesh(const MeshShape& mesh, const std::string& where) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        Fail(where, "mesh needs a non-zero multiple of 3 indices, got " + std::to_string(mesh.indices.size()));
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (!Finite(mesh.vertices[i])) Fail(where, "mesh vertex " + std::to_string(i) + " is not finite");
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            Fail(where, "mesh index " + std::to_string(i) + " (" + std::to_string(mesh.indices[i]) +
                            ") is out of range for " + std::to_string(mesh.vertices.size()) + " vertices");
        }
    }
}

OwnedShape Make(const MeshShape& mesh, const std::string& where) {
    CheckMesh(mesh, where);
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    triangles->preallocateVertices(static_cast<int>(mesh.vertices.size()));
    triangles->preallocateIndices(static_cast<int>(mesh.indices.size()));
    // Duplicates are kept (false): merging equal vertices would shift the positions that the
    // mesh's indices refer to.
    for (const Vec3& v : mesh.vertices) triangles->findOrAddVertex(ToBt(v), false);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        triangles->addTriangleIndices(static_cast<int>(mesh.indices[i]), static_cast<int>(mesh.indices[i + 1]),
                                      static_cast<int>(mesh.indices[i + 2]));
    }
    // The shape keeps a plain pointer to the triangles. Moving the unique_ptr afterwards leaves
    // them at the same address.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    return OwnedShape(std::move(shape), std::move(triangles));
}

}  // namespace

OwnedShape::OwnedShape(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btTriangleMesh> mesh)
    : mesh_(std::move(mesh)), shape_(std::move(shape)) {}
// Defaulted here, where the Bullet types are complete; the header only declares them.
OwnedShape::OwnedShape(OwnedShape&&) noexcept = default;
OwnedShape::~OwnedShape() = default;

OwnedShape OwnedShape::Build(const ShapeDesc& desc, const std::string& where) {
    return std::visit([&](const auto& shape) { return Make(shape, where); }, desc);
}

}  // namespace busline::detail
