/*
 * Builds the small scenes used by the physics tests and turns contact histories into short
 * strings. The box, sphere and ground helpers all go through AddShape, which creates a body, puts
 * one collider on it and returns both ids. The ground is a triangle mesh body of zero mass.
 */
#include "PhysicsTestScenes.h"

namespace busline::test {

namespace {

Placed AddShape(PhysicsWorld& world, const Vec3& position, ShapeDesc shape, Solid solid) {
    BodyDesc body;
    body.mass = solid.mass;
    body.position = position;
    body.layer = solid.layer;
    // The body comes first because the collider is attached through its id.
    const BodyId id = world.CreateBody(body);
    ColliderDesc collider;
    collider.shape = std::move(shape);
    collider.trigger = solid.trigger;
    return Placed{id, world.AddCollider(id, collider)};
}

}  // namespace

Placed AddBox(PhysicsWorld& world, const Vec3& position, const Vec3& halfExtents, Solid solid) {
    return AddShape(world, position, BoxShape{halfExtents}, solid);
}

Placed AddSphere(PhysicsWorld& world, const Vec3& position, float radius, Solid solid) {
    return AddShape(world, position, SphereShape{radius}, solid);
}

MeshShape FlatGrid(float halfSize, float cell, float height) {
    MeshShape mesh;
    // The cast drops a partial cell, so halfSize should be a multiple of cell. With 50 and 10 this
    // gives 10 cells a side, 121 vertices and 200 triangles.
    const int cells = static_cast<int>(2.0f * halfSize / cell);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            mesh.vertices.emplace_back(-halfSize + x * cell, height, -halfSize + z * cell);
        }
    }
    // Must match the fill order above: rows along x, each cells + 1 long. With 10 cells, at(3, 2)
    // is 2 * 11 + 3 = 25.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Both triangles are wound so that their normals point up, along +Y.
            mesh.indices.insert(mesh.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh.indices.insert(mesh.indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    }
    return mesh;
}

Placed AddGround(PhysicsWorld& world, float halfSize, float cell, int layer) {
    return AddShape(world, Vec3(0.0f), FlatGrid(halfSize, cell), Solid{0.0f, false, layer});
}

void Steps(PhysicsWorld& world, int count) {
    for (int i = 0; i < count; ++i) world.Step(kDt);
}

const char* KindName(ContactKind kind) {
    switch (kind) {
        case ContactKind::Enter: return "Enter";
        case ContactKind::Stay: return "Stay";
        case ContactKind::Exit: return "Exit";
    }
    return "?";
}

std::string Summarise(const std::vector<const char*>& kinds) {
    std::vector<std::string> runs;
    for (const char* k : kinds) {
        // The left side is a std::string, so this compares text and not pointers. None, Enter,
        // Stay, Stay, None, Exit, None ends up as "Enter Stay None Exit": gaps at the ends are
        // dropped below, those in the middle stay.
        if (runs.empty() || runs.back() != k) runs.emplace_back(k);
    }
    while (!runs.empty() && runs.front() == "None") runs.erase(runs.begin());
    while (!runs.empty() && runs.back() == "None") runs.pop_back();
    std::string out;
    for (const auto& r : runs) out += (out.empty() ? "" : " ") + r;
    return out;
}

}  // namespace busline::test
