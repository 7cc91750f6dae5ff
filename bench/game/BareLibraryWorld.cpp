/*
 * Copies the physics objects, vehicles and walking agents of a running engine into a private
 * Bullet world and Detour crowd, then steps the two together. The crowd is built first, because
 * the collider and ground maps it fills decide which collision objects are cloned as walkers.
 * Vehicles are attached to their chassis as soon as it is cloned, and triggers are tied to their
 * carriers once every clone exists. After that the link runs one way in each step: agent positions
 * and controls go into Bullet, and nothing from Bullet goes back to the crowd. Shapes and the
 * navigation mesh still belong to the engine.
 */
#include "BareLibraryWorld.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "agents/NavMeshAgent.h"
#include "agents/NavigationSystem.h"
#include "bodies/Collider.h"
#include "bodies/PhysicsSystem.h"
#include "core/Engine.h"
#include "nav/NavMeshNative.h"
#include "physics/PhysicsWorld.h"
#include "physics/internal/ObjectTag.h"
#include "vehicle/CarController.h"
#include "../common/ChassisSkippingRaycaster.h"

namespace busline {
namespace {

constexpr float kDriveForcePerWheel = 12500.0f;  // about what our drivetrain gives in the middle gears

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }

// Only for objects from the engine's own world: the user pointer is read unchecked, and the clones
// made here are given none.
const detail::ObjectTag& TagOf(const btCollisionObject& object) {
    return *static_cast<const detail::ObjectTag*>(object.getUserPointer());
}

// One collision object can stand for several colliders, so the children are searched as well as
// the main id.
bool Holds(const detail::ObjectTag& tag, ColliderId id) {
    return tag.collider == id || std::find(tag.children.begin(), tag.children.end(), id) != tag.children.end();
}

// Shapes are shared with the engine's world, which does not change meanwhile.
btCollisionShape* SharedShape(const btCollisionObject& object) {
    return const_cast<btCollisionShape*>(object.getCollisionShape());
}

// What our vehicle's wheel rays do too: look through their own chassis.
using bench::ChassisSkippingRaycaster;

// The vehicle holds raw pointers to the raycaster and the chassis. Being declared after the
// raycaster, it is destroyed before it.
struct BareVehicle {
    BodyId source = BodyId::Invalid;
    VehicleModel model;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<ChassisSkippingRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// An object that rides a moving body (a trigger on a walker or the bus).
struct Rider {
    btCollisionObject* object;
    const btCollisionObject* carrier;
    // The pose relative to the carrier, fixed at construction.
    btTransform local;
};

struct Walker {
    int agent;
    btCollisionObject* body;
    btVector3 offset;  // from the agent's ground point to the body's origin
};

}  // namespace

// Member order matters: the world points at the four members above it, so they are built before it
// and destroyed after it.
struct BareLibraryWorld::Parts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<BareVehicle> vehicles;
    std::vector<Rider> riders;
    std::vector<Walker> walkers;
    // Stays null when the engine has no navigation mesh, and Step checks for that.
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd{nullptr, &dtFreeCrowd};
    float navHeightOffset = 0.0f;

    // The world holds plain pointers to actions and objects, so they are taken out before the
    // vectors free them. removeCollisionObject also handles rigid bodies.
    ~Parts() {
        for (BareVehicle& v : vehicles) world.removeAction(v.vehicle.get());
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) world.removeCollisionObject(it->get());
    }

    // Makes a dynamic copy of a dynamic body and a kinematic one of anything else, or of any body
    // when forceKinematic is set because Step places it by hand.
    btCollisionObject* CloneRigid(const btRigidBody& rb, bool forceKinematic) {
        const bool dynamic = !forceKinematic && !rb.isStaticOrKinematicObject();
        // Bullet stores the inverse mass, so 0.001 gives back 1000 kg. It is zero for a static
        // body, hence the division only in the dynamic case.
        const float mass = dynamic ? 1.0f / rb.getInvMass() : 0.0f;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, SharedShape(rb),
                                                      dynamic ? rb.getLocalInertia() : btVector3(0, 0, 0));
        info.m_startWorldTransform = rb.getWorldTransform();
        info.m_linearDamping = rb.getLinearDamping();
        info.m_angularDamping = rb.getAngularDamping();
        info.m_friction = rb.getFriction();
        info.m_restitution = rb.getRestitution();
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet marks a zero-mass body static on construction. The flags are replaced before the
        // body is added, because addRigidBody picks the collision group from them.
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setAngularFactor(rb.getAngularFactor());
        if (dynamic) {
            body->setLinearVelocity(rb.getLinearVelocity());
            body->setAngularVelocity(rb.getAngularVelocity());
        }
        world.addRigidBody(body.get());
        // Dynamic copies start as awake or asleep as their source, while kinematic ones stay
        // active so that their moves keep being picked up.
        body->forceActivationState(dynamic ? rb.getActivationState() : DISABLE_DEACTIVATION);
        objects.push_back(std::move(body));
        return objects.back().get();
    }

    btCollisionObject* CloneObject(const btCollisionObject& o) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(SharedShape(o));
        object->setWorldTransform(o.getWorldTransform());
        object->setFriction(o.getFriction());
        object->setRestitution(o.getRestitution());
        object->setCollisionFlags(o.getCollisionFlags());
        // Static objects get a mask without the static group, so they form no pairs with each
        // other. The rest use Bullet's default group and mask.
        if (o.isStaticObject()) {
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            world.addCollisionObject(object.get());
        }
        object->forceActivationState(o.getActivationState());
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    // The chassis clone must be a rigid body, since the upcast result is used unchecked.
    void AddVehicle(const Vehicle& source, btCollisionObject& chassisObject) {
        BareVehicle& v = vehicles.emplace_back();
        v.source = source.Chassis();
        v.model = source.Model();
        v.chassis = btRigidBody::upcast(&chassisObject);
        // Overrides the state copied from the source: a chassis that fell asleep would not answer
        // to its wheels.
        v.chassis->forceActivationState(DISABLE_DEACTIVATION);
        const VehicleModel& model = v.model;
        const float mass = model.massKg;
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet multiplies the suspension force by the chassis mass, so the model's absolute
        // values are divided by it first: 240000 N/m on 12000 kg becomes 20.
        tuning.m_suspensionStiffness = model.suspensionStiffness / mass;
        tuning.m_suspensionCompression = model.dampingCompression / mass;
        tuning.m_suspensionDamping = model.dampingRelaxation / mass;
        tuning.m_maxSuspensionTravelCm = model.suspensionTravel * 100.0f;
        tuning.m_frictionSlip = model.frictionSlip;
        tuning.m_maxSuspensionForce = model.maxSuspensionForce;
        v.raycaster = std::make_unique<ChassisSkippingRaycaster>(world, *v.chassis);
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, v.chassis, v.raycaster.get());
        v.vehicle->setCoordinateSystem(0, 1, 2);
        // Bullet puts a body's origin at its centre of mass, so wheel positions are shifted to be
        // relative to that point.
        const Vec3 com = model.chassisCentre + model.centreOfMassOffset;
        // The spring compression at rest, with the weight shared evenly: 120000 N on four wheels
        // of 300000 N/m sag 0.1 m. With a rest length of 0.5 m the hard point then sits 0.4 m
        // above the wheel position, so the standing vehicle has its wheels where the model places
        // them.
        const float sag = mass * kGravity / (static_cast<float>(model.wheels.size()) * model.suspensionStiffness);
        for (const WheelSpec& wheel : model.wheels) {
            const Vec3 hardPoint = wheel.position - com + Vec3(0, model.suspensionRestLength - sag, 0);
            btWheelInfo& info = v.vehicle->addWheel(ToBt(hardPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    model.suspensionRestLength, model.wheelRadius, tuning,
                                                    wheel.steered);
            info.m_rollInfluence = model.rollInfluence;
        }
        world.addAction(v.vehicle.get());
    }

    void Drive(BareVehicle& v, const VehicleControls& c, float dt) {
        const float lock = glm::radians(v.model.steeringLockDeg);
        for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
            const WheelSpec& spec = v.model.wheels[i];
            // Braking cuts the drive force on a wheel. The foot brake does so on every wheel, the
            // handbrake only on those marked for it.
            const bool braking = c.brake > 0.0f || (c.handbrake && spec.handbrake);
            const float drive = c.gear < 0 ? -kDriveForcePerWheel : (c.gear > 0 ? kDriveForcePerWheel : 0.0f);
            v.vehicle->applyEngineForce(!braking && spec.driven ? drive * c.throttle : 0.0f, i);
            // Bullet takes the brake as an impulse per step, hence torque over radius times dt:
            // half of 12000 Nm at 0.5 m and 1/60 s gives 200.
            v.vehicle->setBrake(c.brake * v.model.brakeTorqueNm / v.model.wheelRadius * dt, i);
            if (spec.steered) v.vehicle->setSteeringValue(c.steer * lock, i);
        }
    }

    // Without a navigation mesh the crowd stays null and the collider map empty, so no object is
    // later treated as a walker.
    void BuildCrowd(Engine& engine, const std::vector<NavMeshAgent*>& agents) {
        const NavMesh* mesh = NavigationSystem::Of(engine).navMesh();
        if (!mesh) return;
        const NavMesh::Impl& native = NavMeshNative::Of(*mesh);
        navHeightOffset = native.heightOffset;
        crowd.reset(dtAllocCrowd());
        crowd->init(128, 1.0f, native.mesh.get());
        crowd->getEditableFilter(0)->setIncludeFlags(kWalkablePolyFlag);
        // The avoidance presets our crowd uses, lowest quality first.
        struct Level {
            unsigned char divisions, rings, depth;
        };
        constexpr Level kLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        // Starts from Detour's preset 0, so the fields not set below keep its defaults.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            avoid.velBias = 0.5f;
            avoid.adaptiveDivs = kLevels[i].divisions;
            avoid.adaptiveRings = kLevels[i].rings;
            avoid.adaptiveDepth = kLevels[i].depth;
            crowd->setObstacleAvoidanceParams(i, &avoid);
        }
        const float extents[3] = {2.0f, 4.0f, 2.0f};
        for (NavMeshAgent* a : agents) {
            dtCrowdAgentParams p{};
            p.radius = a->radius;
            p.height = a->height;
            p.maxAcceleration = a->acceleration;
            p.maxSpeed = a->speed;
            p.collisionQueryRange = p.radius * 12.0f;
            p.pathOptimizationRange = p.radius * 30.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.obstacleAvoidanceType = 3;
            p.separationWeight = 2.0f;
            const Vec3 at = native.ToDetour(a->transform().position());
            const int index = crowd->addAgent(&at.x, &p);
            // A negative index means the crowd, sized for 128 agents, took no more. The agent's
            // colliders are then not recorded, and its objects are cloned like any others.
            if (index < 0) continue;
            ++agentCount;
            if (a->destination() && !a->isStopped()) {
                const Vec3 goal = native.ToDetour(*a->destination());
                float nearest[3];
                dtPolyRef ref = 0;
                // Looks up to 2 units sideways and 4 up or down from the goal. A ref of zero means
                // no polygon was found, and the agent gets no target.
                crowd->getNavMeshQuery()->findNearestPoly(&goal.x, extents, crowd->getFilter(0), &ref, nearest);
                if (ref) crowd->requestMoveTarget(index, ref, nearest);
            }
            for (Collider* c : a->gameObject().GetComponents<Collider>()) {
                if (c->physicsId() != ColliderId::Invalid) walkerColliders.emplace(c->physicsId(), index);
            }
            // Kept in engine coordinates, not Detour's, because it is later subtracted from a
            // Bullet position.
            agentGround.emplace(index, a->transform().position());
        }
    }

    std::unordered_map<ColliderId, int> walkerColliders;
    std::unordered_map<int, Vec3> agentGround;
    int agentCount = 0;
};

BareLibraryWorld::BareLibraryWorld(Engine& engine) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.world.setGravity(btVector3(0, -kGravity, 0));
    // Only active objects get their bounds refreshed in a step, which spares the sleeping and
    // static ones.
    p.world.setForceUpdateAllAabbs(false);

    std::vector<NavMeshAgent*> agents;
    for (NavMeshAgent* a : engine.world().FindObjectsOfType<NavMeshAgent>()) {
        if (a->isActiveAndEnabled() && a->isOnNavMesh()) agents.push_back(a);
    }
    // Must run before the cloning loop, which reads walkerColliders and agentGround.
    p.BuildCrowd(engine, agents);

    std::unordered_map<BodyId, const Vehicle*> vehicleOf;
    for (CarController* car : engine.world().FindObjectsOfType<CarController>()) {
        if (const Vehicle* v = car->vehicle()) vehicleOf.emplace(v->Chassis(), v);
    }

    const std::vector<btCollisionObject*>& sources = PhysicsSystem::Of(engine).world().NativeObjects();
    std::unordered_map<BodyId, const btCollisionObject*> moverSource;
    std::unordered_map<const btCollisionObject*, btCollisionObject*> cloneOf;
    std::unordered_set<const btCollisionObject*> walkerClones;
    for (const btCollisionObject* object : sources) {
        const btCollisionObject& source = *object;
        const detail::ObjectTag& tag = TagOf(source);
        int walker = -1;
        for (const auto& [collider, agent] : p.walkerColliders) {
            if (Holds(tag, collider)) walker = agent;
        }
        btCollisionObject* clone = nullptr;
        if (const btRigidBody* rb = btRigidBody::upcast(&source)) {
            clone = p.CloneRigid(*rb, walker >= 0);
            moverSource.emplace(tag.body, &source);
            if (const auto v = vehicleOf.find(tag.body); v != vehicleOf.end()) p.AddVehicle(*v->second, *clone);
        } else if (walker >= 0) {
            // A walker whose collider has not moved yet still sits on a static body.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, SharedShape(source));
            info.m_startWorldTransform = source.getWorldTransform();
            // Made a kinematic body because Step will move it. Of the source's flags only the
            // no-contact one is kept, so a trigger stays a trigger.
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    (source.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
            p.world.addRigidBody(body.get());
            body->forceActivationState(DISABLE_DEACTIVATION);
            p.objects.push_back(std::move(body));
            clone = p.objects.back().get();
        } else {
            clone = p.CloneObject(source);
        }
        cloneOf.emplace(&source, clone);
        if (walker >= 0) {
            walkerClones.insert(clone);
            const Vec3 ground = p.agentGround.at(walker);
            // With the ground at height 0.2 and the body's origin at 1.1, the offset is 0.9 up,
            // which Step adds to the agent's position.
            p.walkers.push_back({walker, clone, source.getWorldTransform().getOrigin() - ToBt(ground)});
        }
    }
    // Triggers riding a moving body follow its clone.
    for (const btCollisionObject* object : sources) {
        const btCollisionObject& source = *object;
        if (btRigidBody::upcast(&source) || source.isStaticObject() || walkerClones.contains(cloneOf.at(&source))) continue;
        const auto carrier = moverSource.find(TagOf(source).body);
        if (carrier == moverSource.end()) continue;
        const btCollisionObject* carrierClone = cloneOf.at(carrier->second);
        p.riders.push_back({cloneOf.at(&source), carrierClone,
                            carrier->second->getWorldTransform().inverse() * source.getWorldTransform()});
    }
}

// Defined here, where Parts is complete, as unique_ptr needs to delete it.
BareLibraryWorld::~BareLibraryWorld() = default;

void BareLibraryWorld::Step(float dt, const ControlsByChassis& controls) {
    Parts& p = *parts_;
    if (p.crowd) {
        for (const Walker& w : p.walkers) {
            const dtCrowdAgent* agent = p.crowd->getAgent(w.agent);
            btTransform t = w.body->getWorldTransform();
            // Takes Detour's height offset back out: 1.5 with an offset of 0.2 gives 1.3. Only the
            // origin changes, the rotation stays as cloned.
            t.setOrigin(btVector3(agent->npos[0], agent->npos[1] - p.navHeightOffset, agent->npos[2]) + w.offset);
            w.body->setWorldTransform(t);
        }
    }
    for (BareVehicle& v : p.vehicles) {
        // A vehicle with no entry in controls keeps the forces, brakes and steering of its last
        // one.
        for (const auto& [chassis, c] : controls) {
            if (chassis == v.source) p.Drive(v, c, dt);
        }
    }
    // Comes after the walkers have moved, since a carrier may be a walker's body, and before the
    // step, so that Bullet sees both in their new places.
    for (const Rider& r : p.riders) r.object->setWorldTransform(r.carrier->getWorldTransform() * r.local);
    // Zero substeps makes Bullet advance once by exactly dt, without collecting or interpolating
    // time.
    p.world.stepSimulation(dt, 0);
    // Updated last, so walker bodies take up these new positions in the next call.
    if (p.crowd) p.crowd->update(dt, nullptr);
}

int BareLibraryWorld::objectCount() const { return parts_->world.getNumCollisionObjects(); }
int BareLibraryWorld::agentCount() const { return parts_->agentCount; }
int BareLibraryWorld::vehicleCount() const { return static_cast<int>(parts_->vehicles.size()); }

}  // namespace busline
