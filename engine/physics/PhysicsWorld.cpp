/*
 * Puts an id-based interface over a Bullet simulation: callers hold numeric handles, and each call
 * checks its arguments, looks the object up in Impl's maps and passes the work to a Body, Vehicle
 * or query function. Bad values and unknown ids end in std::invalid_argument naming the public
 * method. Step drives the simulation and feeds the contact tracker, whose record of the last step
 * also tells which bodies to wake when something under them moves or goes. Short ray and sphere
 * queries go through gathered regions, longer ones through the whole world.
 */
#include "physics/PhysicsWorld.h"

#include "physics/ContactTracker.h"
#include "physics/LayerMatrix.h"
#include "physics/internal/Body.h"
#include "physics/internal/BulletConvert.h"
#include "physics/internal/BulletWorld.h"
#include "physics/internal/Collider.h"
#include "physics/internal/ManifoldReader.h"
#include "physics/internal/QueryRegions.h"
#include "physics/internal/WorldQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace busline {
namespace {

using detail::Body;
using detail::Motion;

[[noreturn]] void Fail(const char* where, const std::string& what) {
    throw std::invalid_argument(std::string(where) + ": " + what);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckVector(const Vec3& v, const char* where, const char* field) {
    if (!Finite(v)) Fail(where, std::string(field) + " is not finite");
}

// The length need not be 1, so (2, 0, 0, 0) passes; a length near zero is refused because it
// cannot be normalised.
void CheckRotation(const Quat& q, const char* where, const char* field) {
    const float length = glm::length(q);
    if (!std::isfinite(length) || length < 1e-6f) Fail(where, std::string(field) + " is not a usable rotation");
}

// The range tests are negated so that NaN fails them: NaN >= 0 is false, which makes !(NaN >= 0)
// true. A mass of 0 is accepted, for static bodies and for kinematic ones.
void CheckBodyDesc(const BodyDesc& d) {
    constexpr const char* where = "PhysicsWorld::CreateBody";
    if (!(d.mass >= 0.0f) || !std::isfinite(d.mass)) Fail(where, "mass must be >= 0, got " + std::to_string(d.mass));
    CheckVector(d.position, where, "position");
    CheckRotation(d.rotation, where, "rotation");
    if (!(d.linearDamping >= 0.0f && d.linearDamping <= 1.0f)) Fail(where, "linearDamping must be in 0..1");
    if (!(d.angularDamping >= 0.0f && d.angularDamping <= 1.0f)) Fail(where, "angularDamping must be in 0..1");
    if (!(d.friction >= 0.0f) || !std::isfinite(d.friction)) Fail(where, "friction must be >= 0");
    if (!(d.restitution >= 0.0f && d.restitution <= 1.0f)) Fail(where, "restitution must be in 0..1");
    LayerMatrix::Check(d.layer, where);
}

void CheckColliderDesc(const ColliderDesc& d, const Body& body) {
    constexpr const char* where = "PhysicsWorld::AddCollider";
    CheckVector(d.localPosition, where, "localPosition");
    CheckRotation(d.localRotation, where, "localRotation");
    // Has to come before the range check, which would reject -1.
    if (d.layer == kBodyLayer) return;
    LayerMatrix::Check(d.layer, where);
    // Triggers and the colliders of static bodies may differ from the body's layer; naming the
    // same layer explicitly is accepted too.
    if (!d.trigger && body.GetMotion() != Motion::Static && d.layer != body.Layer()) {
        Fail(where, "a solid collider of a moving body keeps the body's layer " + std::to_string(body.Layer()) +
                        ", got " + std::to_string(d.layer));
    }
}

// The end of a query ray, or nothing when it has no length.
std::optional<Vec3> QueryEnd(const Vec3& origin, const Vec3& direction, float maxDistance, const char* where) {
    CheckVector(origin, where, "origin");
    CheckVector(direction, where, "direction");
    const float length = glm::length(direction);
    if (!(length > 0.0f)) Fail(where, "direction must not be zero");
    if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) Fail(where, "maxDistance must be >= 0 and finite");
    // Callers answer an empty end with no hit, but only after the origin and direction have been
    // checked, so bad input throws even at distance 0.
    if (maxDistance == 0.0f) return std::nullopt;
    // Dividing by the length lets callers pass a direction of any size: (0, 0, 2) with maxDistance
    // 10 is scaled by 5 and ends 10 m ahead.
    return origin + direction * (maxDistance / length);
}

struct Bounds {
    btVector3 low;
    btVector3 high;
};

// Of a segment, grown by `radius`.
Bounds SegmentBounds(const Vec3& from, const Vec3& to, float radius) {
    // Taking min and max per axis makes the box valid for any direction: from z = 5 to z = 1 with
    // radius 0.5 spans z 0.5 to 5.5.
    return {detail::ToBt(glm::min(from, to) - radius), detail::ToBt(glm::max(from, to) + radius)};
}

template <class Id>
std::string Name(const char* kind, Id id) {
    // The handles are scoped enums, which do not convert to a number by themselves, hence the
    // cast.
    return std::string(kind) + " " + std::to_string(static_cast<std::uint32_t>(id));
}

}  // namespace

// Member order matters: bullet is built from layers and queryRegions from bullet, so each must be
// declared after what it uses. Destruction runs in reverse, so vehicles go before the bodies they
// were built on, and bodies before the Bullet world.
struct PhysicsWorld::Impl {
    LayerMatrix layers;
    detail::BulletWorld bullet{layers};
    // The unique_ptr keeps each Body at a fixed address, which the raw pointers in movingBodies
    // and colliderOwners depend on.
    std::map<BodyId, std::unique_ptr<Body>> bodies;
    // Holds kinematic bodies as well as dynamic ones, so SetKinematic has no need to touch it.
    std::vector<Body*> movingBodies;  // in id order
    std::map<ColliderId, Body*> colliderOwners;
    std::map<VehicleId, std::unique_ptr<Vehicle>> vehicles;
    ContactTracker contacts;
    // Short rays and sweeps test the statics gathered around where they are.
    detail::QueryRegions queryRegions{bullet};
    // The counters start at 1 because 0 is the Invalid handle, and they only go up, so the id of a
    // removed object is not given out again.
    std::uint32_t nextBody = 1;
    std::uint32_t nextCollider = 1;
    std::uint32_t nextVehicle = 1;

    // Gives a mutable Body even from const methods, since the map's constness does not reach
    // through the pointer; const callers must keep to reading.
    Body& BodyAt(BodyId id, const char* where) const {
        const auto it = bodies.find(id);
        if (it == bodies.end()) Fail(where, "no " + Name("body", id));
        return *it->second;
    }

    Body& OwnerOf(ColliderId id, const char* where) const {
        const auto it = colliderOwners.find(id);
        if (it == colliderOwners.end()) Fail(where, "no " + Name("collider", id));
        return *it->second;
    }

    Vehicle& VehicleAt(VehicleId id, const char* where) const {
        const auto it = vehicles.find(id);
        if (it == vehicles.end()) Fail(where, "no " + Name("vehicle", id));
        return *it->second;
    }

    Body& MovingBodyAt(BodyId id, const char* where) const {
        Body& body = BodyAt(id, where);
        if (body.GetMotion() == Motion::Static) Fail(where, Name("body", id) + " is static");
        return body;
    }

    // Bullet leaves sleeping bodies resting on whatever vanished or moved under them.
    void WakePartners(BodyId id) {
        for (BodyId partner : contacts.PartnersOf(id)) {
            // The tracker keeps a removed body's pairs until the next Finish, so a partner may
            // already be gone. BodyAt would throw here, so missing ones are skipped.
            const auto it = bodies.find(partner);
            if (it != bodies.end()) it->second->Wake();
        }
    }

    // The partners are those of the last step, so whatever rested on the body at its old place is
    // woken.
    void Teleport(BodyId id, const Pose& pose) {
        BodyAt(id, "PhysicsWorld::SetPose").Teleport(pose);
        WakePartners(id);
    }

    // The id must exist, since the iterator is used unchecked. The owner entries and the
    // movingBodies pointer are dropped while the Body is still alive, because both lookups read
    // from it; erasing it first would leave them dangling.
    void DestroyBody(BodyId id) {
        WakePartners(id);
        auto it = bodies.find(id);
        for (ColliderId c : it->second->ColliderIds()) colliderOwners.erase(c);
        std::erase(movingBodies, it->second.get());
        bodies.erase(it);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    CheckBodyDesc(desc);
    const BodyId id{impl_->nextBody++};
    auto body = std::make_unique<Body>(id, desc, impl_->bullet);
    // The raw pointer stays valid when the unique_ptr moves into the map below. Appending keeps
    // the list in id order because ids only rise.
    if (body->GetMotion() != Motion::Static) impl_->movingBodies.push_back(body.get());
    impl_->bodies.emplace(id, std::move(body));
    return id;
}

void PhysicsWorld::RemoveBody(BodyId body) {
    constexpr const char* where = "PhysicsWorld::RemoveBody";
    impl_->BodyAt(body, where);
    // A Vehicle is built on its chassis Body, so that body can only go through RemoveVehicle,
    // which takes the vehicle down first.
    for (const auto& [id, vehicle] : impl_->vehicles) {
        if (vehicle->Chassis() == body) Fail(where, Name("body", body) + " is the chassis of " + Name("vehicle", id));
    }
    impl_->DestroyBody(body);
}

bool PhysicsWorld::HasBody(BodyId body) const { return impl_->bodies.contains(body); }

std::uint64_t PhysicsWorld::BodyUserData(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::BodyUserData").UserData();
}

std::vector<ColliderId> PhysicsWorld::BodyColliders(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::BodyColliders").ColliderIds();
}

bool PhysicsWorld::IsStatic(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::IsStatic").GetMotion() == Motion::Static;
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::IsKinematic").GetMotion() == Motion::Kinematic;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    constexpr const char* where = "PhysicsWorld::SetKinematic";
    Body& b = impl_->MovingBodyAt(body, where);
    // A body created kinematic with mass 0 stays kinematic for good; asking for kinematic = true
    // is accepted with any mass.
    if (!kinematic && !(b.Mass() > 0.0f)) Fail(where, Name("body", body) + " has no mass to simulate with");
    b.SetKinematic(kinematic);
}

void PhysicsWorld::SetLayer(BodyId body, int layer) {
    constexpr const char* where = "PhysicsWorld::SetLayer";
    Body& b = impl_->BodyAt(body, where);
    LayerMatrix::Check(layer, where);
    // The new layer may end contacts that others rest on, so they are woken as they are for a
    // removal.
    impl_->WakePartners(body);
    b.SetLayer(layer);
}

void PhysicsWorld::SetRotationFreeze(BodyId body, bool x, bool y, bool z) {
    impl_->MovingBodyAt(body, "PhysicsWorld::SetRotationFreeze").SetRotationFreeze(x, y, z);
}

Vec3 PhysicsWorld::Position(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::Position").GetPose().position;
}

Quat PhysicsWorld::Rotation(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::Rotation").GetPose().rotation;
}

void PhysicsWorld::SetPosition(BodyId body, const Vec3& position) {
    CheckVector(position, "PhysicsWorld::SetPosition", "position");
    // Reads the current pose so that only the position changes; SetRotation does the reverse.
    Pose pose = impl_->BodyAt(body, "PhysicsWorld::SetPosition").GetPose();
    pose.position = position;
    impl_->Teleport(body, pose);
}

void PhysicsWorld::SetRotation(BodyId body, const Quat& rotation) {
    CheckRotation(rotation, "PhysicsWorld::SetRotation", "rotation");
    Pose pose = impl_->BodyAt(body, "PhysicsWorld::SetRotation").GetPose();
    pose.rotation = rotation;
    impl_->Teleport(body, pose);
}

void PhysicsWorld::SetPose(BodyId body, const Pose& pose) {
    CheckVector(pose.position, "PhysicsWorld::SetPose", "position");
    CheckRotation(pose.rotation, "PhysicsWorld::SetPose", "rotation");
    impl_->Teleport(body, pose);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::LinearVelocity").LinearVelocity();
}

Vec3 PhysicsWorld::AngularVelocity(BodyId body) const {
    return impl_->BodyAt(body, "PhysicsWorld::AngularVelocity").AngularVelocity();
}

void PhysicsWorld::SetLinearVelocity(BodyId body, const Vec3& velocity) {
    CheckVector(velocity, "PhysicsWorld::SetLinearVelocity", "velocity");
    impl_->BodyAt(body, "PhysicsWorld::SetLinearVelocity").SetLinearVelocity(velocity);
}

void PhysicsWorld::SetAngularVelocity(BodyId body, const Vec3& velocity) {
    CheckVector(velocity, "PhysicsWorld::SetAngularVelocity", "velocity");
    impl_->BodyAt(body, "PhysicsWorld::SetAngularVelocity").SetAngularVelocity(velocity);
}

void PhysicsWorld::AddForce(BodyId body, const Vec3& force, ForceMode mode) {
    CheckVector(force, "PhysicsWorld::AddForce", "force");
    // A null point marks a force given without a place to act at; AddForceAtPosition passes the
    // address of its point instead.
    impl_->BodyAt(body, "PhysicsWorld::AddForce").AddForce(force, nullptr, mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId body, const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    CheckVector(force, "PhysicsWorld::AddForceAtPosition", "force");
    CheckVector(worldPoint, "PhysicsWorld::AddForceAtPosition", "worldPoint");
    impl_->BodyAt(body, "PhysicsWorld::AddForceAtPosition").AddForce(force, &worldPoint, mode);
}

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    constexpr const char* where = "PhysicsWorld::AddCollider";
    Body& b = impl_->BodyAt(body, where);
    CheckColliderDesc(desc, b);
    // The number is used up only after the Body has accepted the collider. If that call throws,
    // the counter and colliderOwners are unchanged.
    const ColliderId id{impl_->nextCollider};
    b.AddCollider(id, desc, where);
    ++impl_->nextCollider;
    impl_->colliderOwners.emplace(id, &b);
    return id;
}

void PhysicsWorld::RemoveCollider(ColliderId collider) {
    Body& body = impl_->OwnerOf(collider, "PhysicsWorld::RemoveCollider");
    // Contacts are looked up by body, so everything touching any collider of this body is woken,
    // not just what touches the one being removed.
    impl_->WakePartners(body.Id());
    body.RemoveCollider(collider);
    impl_->colliderOwners.erase(collider);
}

void PhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled) {
    Body& body = impl_->OwnerOf(collider, "PhysicsWorld::SetColliderEnabled");
    // Only disabling can take support away from a resting body, so enabling wakes no partners.
    if (!enabled) impl_->WakePartners(body.Id());
    body.SetColliderEnabled(collider, enabled);
}

bool PhysicsWorld::ColliderEnabled(ColliderId collider) const {
    return impl_->OwnerOf(collider, "PhysicsWorld::ColliderEnabled").FindCollider(collider).Enabled();
}

BodyId PhysicsWorld::ColliderBody(ColliderId collider) const {
    return impl_->OwnerOf(collider, "PhysicsWorld::ColliderBody").Id();
}

std::uint64_t PhysicsWorld::ColliderUserData(ColliderId collider) const {
    return impl_->OwnerOf(collider, "PhysicsWorld::ColliderUserData").FindCollider(collider).UserData();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Set throws on a bad layer before changing anything, so the loop below runs only for a valid
    // change.
    impl_->layers.Set(a, b, collide);
    // Bullet only filters pairs as they form: let every object pair up again.
    for (auto& [id, body] : impl_->bodies) body->SetLayer(body->Layer());
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Collides indexes and shifts without checks, and a shift by 32 or more is undefined, so the
    // range is tested here.
    LayerMatrix::Check(a, "PhysicsWorld::LayersCollide");
    LayerMatrix::Check(b, "PhysicsWorld::LayersCollide");
    return impl_->layers.Collides(a, b);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                const QueryFilter& filter) const {
    const auto end = QueryEnd(origin, direction, maxDistance, "PhysicsWorld::Raycast");
    if (!end) return std::nullopt;
    const auto [low, high] = SegmentBounds(origin, *end, 0.0f);
    // A long ray goes to Bullet's whole world; a short one is tested only against what
    // queryRegions gathers around its bounds. Both paths take the same end points and filter.
    if (!detail::QueryRegions::IsShort(low, high)) return detail::CastRayClosest(impl_->bullet.World(), origin, *end, filter);
    return detail::CastRayClosestAmong(impl_->bullet.World(), impl_->queryRegions.Around(low, high), origin, *end, filter,
                                       BodyId::Invalid);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    const auto end = QueryEnd(origin, direction, maxDistance, "PhysicsWorld::RaycastAll");
    if (!end) return {};
    // Collecting every hit uses the whole world for any length, without the region path of
    // Raycast.
    return detail::CastRayAll(impl_->bullet.World(), origin, *end, filter);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, const QueryFilter& filter) const {
    constexpr const char* where = "PhysicsWorld::SphereCast";
    if (!(radius > 0.0f) || !std::isfinite(radius)) Fail(where, "radius must be positive and finite");
    const auto end = QueryEnd(origin, direction, maxDistance, where);
    if (!end) return std::nullopt;
    // The bounds grow by the radius so that they cover everything the sphere sweeps, not just the
    // path of its centre; the grown box is also what decides whether the query counts as short.
    const auto [low, high] = SegmentBounds(origin, *end, radius);
    if (!detail::QueryRegions::IsShort(low, high)) {
        return detail::CastSphereClosest(impl_->bullet.World(), origin, *end, radius, filter);
    }
    return detail::CastSphereClosestAmong(impl_->bullet.World(), impl_->queryRegions.Around(low, high), origin, *end,
                                          radius, filter);
}

VehicleId PhysicsWorld::CreateVehicle(const VehicleModel& model, const Pose& pose, int layer,
                                      std::uint64_t userData) {
    constexpr const char* where = "PhysicsWorld::CreateVehicle";
    ValidateVehicleModel(model);
    CheckVector(pose.position, where, "pose.position");
    CheckRotation(pose.rotation, where, "pose.rotation");
    LayerMatrix::Check(layer, where);

    // The chassis body's origin is the centre of mass, so the box sits offset from it.
    const Vec3 centreOfMass = model.chassisCentre + model.centreOfMassOffset;
    // CheckRotation accepts any usable length, but rotating a vector by a quaternion needs a unit
    // one.
    const Quat rotation = glm::normalize(pose.rotation);
    BodyDesc chassis;
    chassis.mass = model.massKg;
    // With chassisCentre y = 1, an offset of -0.4 and an unrotated pose at the origin, the body
    // sits at y = 0.6 and the box at local y = 0.4, so the box centre is still at y = 1.
    chassis.position = pose.position + rotation * centreOfMass;
    chassis.rotation = rotation;
    chassis.layer = layer;
    chassis.userData = userData;
    const BodyId body = CreateBody(chassis);
    ColliderDesc box;
    box.shape = BoxShape{model.chassisHalfExtents};
    box.localPosition = model.chassisCentre - centreOfMass;
    box.userData = userData;
    // box.layer keeps its default, kBodyLayer, so the box takes the layer given to the chassis.
    AddCollider(body, box);

    const VehicleId id{impl_->nextVehicle};
    // If building the Vehicle fails, the chassis made above is destroyed again, so the caller does
    // not end up with a body that has no vehicle.
    try {
        impl_->vehicles.emplace(id, std::make_unique<Vehicle>(id, model, impl_->BodyAt(body, where), impl_->bullet));
    } catch (...) {
        impl_->DestroyBody(body);
        throw;
    }
    // Reached only on success, so a failed attempt uses no vehicle number.
    ++impl_->nextVehicle;
    return id;
}

void PhysicsWorld::RemoveVehicle(VehicleId vehicle) {
    // The id is copied out first because the next line destroys the Vehicle that holds it.
    // RemoveBody refuses a chassis, so the body still exists for DestroyBody.
    const BodyId chassis = impl_->VehicleAt(vehicle, "PhysicsWorld::RemoveVehicle").Chassis();
    impl_->vehicles.erase(vehicle);
    impl_->DestroyBody(chassis);
}

// The reference stays valid while other vehicles come and go, and ends with RemoveVehicle for this
// id or with the world.
Vehicle& PhysicsWorld::GetVehicle(VehicleId vehicle) { return impl_->VehicleAt(vehicle, "PhysicsWorld::GetVehicle"); }

const Vehicle& PhysicsWorld::GetVehicle(VehicleId vehicle) const {
    return impl_->VehicleAt(vehicle, "PhysicsWorld::GetVehicle");
}

std::vector<ContactEvent> PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) Fail("PhysicsWorld::Step", "dt must be positive, got " + std::to_string(dt));
    // Must come before the vehicles and the solver run, so that the remembered velocities are
    // those from before the step.
    for (Body* body : impl_->movingBodies) body->RememberVelocity();
    // Vehicles act before the solver, and PostStep follows once the bodies have done their own
    // AfterStep.
    for (auto& [id, vehicle] : impl_->vehicles) vehicle->PreStep(dt);
    impl_->bullet.Step(dt);
    for (Body* body : impl_->movingBodies) body->AfterStep();
    for (auto& [id, vehicle] : impl_->vehicles) vehicle->PostStep();
    detail::ReadManifolds(*impl_->bullet.World().getDispatcher(), impl_->contacts);
    // Runs on every step, even one without contacts: otherwise ended pairs would get no Exit, and
    // WakePartners would go by an outdated record.
    return impl_->contacts.Finish();
}

const std::vector<btCollisionObject*>& PhysicsWorld::NativeObjects() const { return impl_->bullet.Objects(); }

}  // namespace busline
