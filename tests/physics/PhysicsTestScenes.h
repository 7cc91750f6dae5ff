#pragma once
// Small scenes shared by the physics tests.
#include "physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace busline::test {

inline constexpr float kDt = 1.0f / 60.0f;

struct Placed {
    BodyId body = BodyId::Invalid;
    ColliderId collider = ColliderId::Invalid;
};

struct Solid {
    float mass = 0.0f;
    bool trigger = false;
    int layer = 0;
};

Placed AddBox(PhysicsWorld& world, const Vec3& position, const Vec3& halfExtents, Solid solid = {});
Placed AddSphere(PhysicsWorld& world, const Vec3& position, float radius, Solid solid = {});

// A flat square of (2 * halfSize) metres made of cell-sized squares, two triangles each.
MeshShape FlatGrid(float halfSize, float cell, float height = 0.0f);
Placed AddGround(PhysicsWorld& world, float halfSize = 300.0f, float cell = 10.0f, int layer = 0);

void Steps(PhysicsWorld& world, int count);

// "Enter Stay Exit": the kinds a pair went through, repeats folded, gaps as "None".
std::string Summarise(const std::vector<const char*>& kinds);
const char* KindName(ContactKind kind);

}  // namespace busline::test
