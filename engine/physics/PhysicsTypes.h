#pragma once
// Plain data shared by the physics API: handles, descriptions, events and hits.
// Y is up, Z forward, X right. Units: metres, kilograms, seconds, radians.
#include "core/Math.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace busline {

// Handles are never reused within one world, so a stale handle fails loudly
// instead of reaching another object.
enum class BodyId : std::uint32_t { Invalid = 0 };
enum class ColliderId : std::uint32_t { Invalid = 0 };
enum class VehicleId : std::uint32_t { Invalid = 0 };

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// A collider with this layer uses its body's layer.
inline constexpr int kBodyLayer = -1;
inline constexpr float kGravity = 9.81f;

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ForceMode : std::uint8_t {
    Force,           // newtons, applied over the next step
    Impulse,         // newton-seconds, applied at once
    VelocityChange,  // metres per second, whatever the mass
};

struct BoxShape {
    Vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// Along local Y; height is the full length including both caps.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
// Static bodies only (roads, ground, buildings). Three indices per triangle.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};
using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
    ShapeDesc shape = BoxShape{};
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool trigger = false;  // reports overlaps, never pushes
    // Own layer for triggers and colliders of static bodies; the solid colliders of
    // a moving body share one broadphase entry and so must keep the body's layer.
    int layer = kBodyLayer;
    std::uint64_t userData = 0;
};

struct BodyDesc {
    float mass = 0.0f;       // 0 and not kinematic: a static body, fixed for its whole life
    bool kinematic = false;  // moved only by the game, pushes dynamic bodies
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float linearDamping = 0.0f;   // share of velocity lost per second, 0..1
    float angularDamping = 0.0f;  // share of angular velocity lost per second, 0..1
    float friction = 0.5f;
    float restitution = 0.0f;
    int layer = 0;
    std::uint64_t userData = 0;
};

enum class ContactKind : std::uint8_t { Enter, Stay, Exit };

// One per touching collider pair and step; a < b always.
struct ContactEvent {
    ContactKind kind = ContactKind::Enter;
    bool trigger = false;
    ColliderId a = ColliderId::Invalid;
    ColliderId b = ColliderId::Invalid;
    BodyId bodyA = BodyId::Invalid;
    BodyId bodyB = BodyId::Invalid;
    Vec3 relativeVelocity{0.0f};  // velocity of a relative to b at the point, before the step
    Vec3 point{0.0f};             // world space; the last known one for Exit
    Vec3 normal{0.0f};            // points from b towards a
};

struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    bool includeTriggers = false;
    // A body the query looks through (the caster's own vehicle).
    BodyId ignoreBody = BodyId::Invalid;
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider = ColliderId::Invalid;
    BodyId body = BodyId::Invalid;
};

}  // namespace busline
