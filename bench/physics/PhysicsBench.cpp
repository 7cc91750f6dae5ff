// One physics tick of a gameplay-sized scene: a bus driving on a 4 km x 4 km
// road grid (about 35k triangles of 5 x 10 m) past 400 static boxes (buildings,
// kerbs, shelters) and 20 bus-stop triggers. The same content is also built
// straight on Bullet, so the cost of our layer on top of stepSimulation shows.
#include "physics/PhysicsWorld.h"
#include "ShippedModels.h"
#include "../common/ChassisSkippingRaycaster.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace busline {
namespace {

// Steps one shared set of road, boxes, triggers and bus start through two physics set-ups and
// reports the time per tick. BM_PhysicsWorldStep loads it into PhysicsWorld, and BM_BareBulletStep
// into BareBulletScene, with or without the chassis in the wheel rays. One benchmark iteration is
// one tick of 1/60 s at constant throttle, and both loops put the bus back on the same ticks.
// World set-up comes before the timed loops; the occasional reset is inside them.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kTicksPerRun = 600;  // the bus is put back at the start every 10 s
constexpr float kThrottle = 0.6f;

struct BoxSpec {
    Vec3 centre;
    Vec3 halfExtents;
};

// Plain content that both set-ups read and neither changes. The triggers and solids differ only in
// the list they are in.
struct Scene {
    MeshShape road;
    std::vector<BoxSpec> solids;
    std::vector<BoxSpec> triggers;
    Pose busStart{Vec3(0.0f, 0.0f, -200.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)};
};

// A road strip of 5 m x 10 m cells along X (alongX) or Z, centred on `offset`.
void AddStrip(MeshShape& mesh, bool alongX, float offset, float halfLength, float width) {
    constexpr float kSegment = 10.0f;
    constexpr int kColumns = 2;
    // Strips are appended to one shared mesh, so this strip's indices must start after the
    // vertices already there.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // A half length of 2000 m gives 400 segments, hence 401 rows of 3 vertices and 400 * 2 * 2 =
    // 1600 triangles.
    const int segments = static_cast<int>(2.0f * halfLength / kSegment);
    for (int s = 0; s <= segments; ++s) {
        for (int c = 0; c <= kColumns; ++c) {
            const float along = -halfLength + s * kSegment;
            const float across = offset - width / 2 + c * width / kColumns;
            mesh.vertices.push_back(alongX ? Vec3(along, 0, across) : Vec3(across, 0, along));
        }
    }
    // Vertices were pushed row by row, three to a row, so row 2, column 1 is base + 7. The push
    // order above and this formula must change together.
    const auto at = [&](int s, int c) { return base + static_cast<std::uint32_t>(s * (kColumns + 1) + c); };
    for (int s = 0; s < segments; ++s) {
        for (int c = 0; c < kColumns; ++c) {
            mesh.indices.insert(mesh.indices.end(), {at(s, c), at(s + 1, c), at(s, c + 1)});
            mesh.indices.insert(mesh.indices.end(), {at(s, c + 1), at(s + 1, c), at(s + 1, c + 1)});
        }
    }
}

Scene MakeScene() {
    Scene scene;
    // Multiples of 400 are exact in float, so the end at 2000 is included: 11 lines, 22 strips and
    // 35200 triangles. Crossing strips simply overlap in the plane y = 0.
    for (float line = -2000.0f; line <= 2000.0f; line += 400.0f) {
        AddStrip(scene.road, true, line, 2000.0f, 10.0f);
        AddStrip(scene.road, false, line, 2000.0f, 10.0f);
    }
    // Buildings and kerbs along the two roads through the origin, shelters between.
    for (float along = -500.0f; along < 500.0f; along += 25.0f) {
        for (float side : {-15.0f, 15.0f}) {
            scene.solids.push_back({Vec3(side, 4, along), Vec3(5, 4, 5)});
            scene.solids.push_back({Vec3(along, 4, side), Vec3(5, 4, 5)});
        }
    }
    for (float along = -500.0f; along < 500.0f; along += 20.0f) {
        for (float side : {-5.2f, 5.2f}) {
            scene.solids.push_back({Vec3(side, 0.1f, along), Vec3(0.15f, 0.1f, 9.8f)});
            scene.solids.push_back({Vec3(along, 0.1f, side), Vec3(9.8f, 0.1f, 0.15f)});
        }
    }
    // These 40 complete the 400 solids, after 40 * 2 * 2 = 160 buildings and 50 * 2 * 2 = 200
    // kerbs.
    for (int i = 0; i < 40; ++i) scene.solids.push_back({Vec3(7.5f, 1.2f, -490.0f + i * 25.0f), Vec3(0.8f, 1.2f, 2)});
    // The boxes span x from -1 to 5, which takes in the line x = 0 where the bus starts. Each is
    // 12 m long with 8 m to the next.
    for (int i = 0; i < 20; ++i) scene.triggers.push_back({Vec3(2, 1.5f, -180.0f + i * 20.0f), Vec3(3, 1.5f, 6)});
    return scene;
}

// Built on the first call and kept until the program ends, because the library may call a
// benchmark function several times while it settles on an iteration count.
const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    const Scene& scene = TheScene();
    PhysicsWorld world;
    const BodyId road = world.CreateBody(BodyDesc{});
    world.AddCollider(road, ColliderDesc{.shape = scene.road});
    for (const BoxSpec& box : scene.solids) {
        const BodyId body = world.CreateBody(BodyDesc{.position = box.centre});
        world.AddCollider(body, ColliderDesc{.shape = BoxShape{box.halfExtents}});
    }
    for (const BoxSpec& box : scene.triggers) {
        const BodyId body = world.CreateBody(BodyDesc{.position = box.centre});
        world.AddCollider(body, ColliderDesc{.shape = BoxShape{box.halfExtents}, .trigger = true});
    }
    Vehicle& bus = world.GetVehicle(world.CreateVehicle(CityBusModel(), scene.busStart));

    int tick = 0;
    std::size_t events = 0;
    double speeds = 0.0;
    for (auto _ : state) {
        // The count is raised first, so the first reset falls on tick 600; the bus already stands
        // at the start on tick 1.
        if (++tick % kTicksPerRun == 0) bus.Reset(scene.busStart);
        bus.SetControls(VehicleControls{.throttle = kThrottle});
        events += world.Step(kDt).size();
        speeds += bus.SpeedKmh();
    }
    state.counters["triangles"] = static_cast<double>(scene.road.indices.size() / 3);
    // The total is divided by the iteration count, which makes it a per-tick figure that does not
    // depend on how long the benchmark ran.
    state.counters["events/tick"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
    // Both buses should cover about the same ground for the figures to compare.
    state.counters["mean km/h"] = benchmark::Counter(speeds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

// Bullet's default wheel ray also tests the vehicle's own chassis, which ours
// skips; this one skips it too, to tell that saving apart from our layer's cost.
using bench::ChassisSkippingRaycaster;

// The same content made the plain Bullet way: static rigid bodies, sensor
// objects for the triggers, btRaycastVehicle as an action.
class BareBulletScene {
public:
    // Gravity is set first because Bullet hands it to a body as the body is added. BuildBus has to
    // precede the start transform and Reset, which use the model, chassis and vehicle it fills in.
    BareBulletScene(const Scene& scene, bool skipChassisInRays)
        : skipChassis_(skipChassisInRays),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -kGravity, 0));
        // Bullet then refreshes bounding boxes only for active objects, so the sleeping road,
        // boxes and sensors cost nothing there each tick.
        world_.setForceUpdateAllAabbs(false);
        BuildRoad(scene.road);
        for (const BoxSpec& box : scene.solids) AddStatic(box, false);
        for (const BoxSpec& box : scene.triggers) AddStatic(box, true);
        BuildBus(CityBusModel());
        // A Bullet body's origin is its centre of mass, so the start position is shifted by the
        // chassis centre and the mass offset. Only the position of busStart is used; the rotation
        // is taken to be identity.
        start_ = btTransform(btQuaternion::getIdentity(),
                             ToBt(scene.busStart.position + (model_.chassisCentre + model_.centreOfMassOffset)));
        Reset();
    }

    // The objects are declared after world_ and so are destroyed before it. They must be taken out
    // here, or the world's destructor would reach into freed memory.
    ~BareBulletScene() {
        world_.removeAction(vehicle_.get());
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }

    void Tick() {
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            vehicle_->applyEngineForce(model_.wheels[i].driven ? driveForce_ : 0.0f, i);
        }
        // With 0 as the substep limit Bullet takes kDt whole as a single step, with no
        // accumulator, so one iteration is exactly one simulation step.
        world_.stepSimulation(kDt, 0);
    }

    // Bullet updates this during the vehicle action, so it holds the value from the last Tick. It
    // is negative when the bus rolls backwards.
    float SpeedKmh() const { return vehicle_->getCurrentSpeedKmHour(); }

    // Moving the body alone would keep its old motion, so both velocities are zeroed and the
    // suspension state is cleared as well. The constructor also relies on this to bring the
    // chassis from its temporary place to the start.
    void Reset() {
        chassis_->setCenterOfMassTransform(start_);
        chassis_->setLinearVelocity(btVector3(0, 0, 0));
        chassis_->setAngularVelocity(btVector3(0, 0, 0));
        vehicle_->resetSuspension();
    }

private:
    static btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

    void BuildRoad(const MeshShape& road) {
        // The BVH shape refers to this mesh and does not copy it, so the mesh is a member,
        // declared ahead of shapes_ in order to be destroyed after them.
        mesh_ = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i < road.indices.size(); i += 3) {
            mesh_->addTriangle(ToBt(road.vertices[road.indices[i]]), ToBt(road.vertices[road.indices[i + 1]]),
                               ToBt(road.vertices[road.indices[i + 2]]));
        }
        AddBody(std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true), btVector3(0, 0, 0), 0.0f);
    }

    void AddStatic(const BoxSpec& box, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(ToBt(box.halfExtents));
        if (!trigger) {
            AddBody(std::move(shape), ToBt(box.centre), 0.0f);
            return;
        }
        // A trigger is a bare collision object without contact response: overlaps are found, but
        // nothing is pushed.
        auto sensor = std::make_unique<btCollisionObject>();
        sensor->setCollisionShape(shape.get());
        sensor->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(box.centre)));
        sensor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // addRigidBody puts static bodies to sleep by itself; a plain collision object needs it
        // done by hand to be left out of the bounding box refresh.
        sensor->forceActivationState(ISLAND_SLEEPING);
        // Leaving the static group out of the mask keeps the sensors from pairing with the road,
        // buildings and kerbs they touch, while the bus still pairs with them.
        world_.addCollisionObject(sensor.get(), btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(sensor));
    }

    // Adds a body to the world and keeps it and its shape alive in objects_ and shapes_, since the
    // world owns neither. Zero mass makes the body static and needs no inertia. The returned
    // pointer stays valid when the vectors grow, because only the unique_ptrs move.
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = body.get();
        world_.addRigidBody(raw);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(body));
        return raw;
    }

    void BuildBus(const VehicleModel& model) {
        model_ = model;
        const Vec3 com = model.chassisCentre + model.centreOfMassOffset;
        auto compound = std::make_unique<btCompoundShape>(false);
        // The compound keeps a plain pointer to its child, so the box needs an owner of its own
        // that outlives it.
        box_ = std::make_unique<btBoxShape>(ToBt(model.chassisHalfExtents));
        // The box is hung off the body origin so that the origin is the centre of mass. With a
        // mass offset of -0.5 m in height, for example, the box centre sits 0.5 m above the
        // origin.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(model.chassisCentre - com)), box_.get());
        chassis_ = AddBody(std::move(compound), btVector3(0, 5, 0), model.massKg);
        // A chassis that fell asleep would no longer be simulated, and the ticks after that would
        // look too cheap.
        chassis_->setActivationState(DISABLE_DEACTIVATION);

        const float count = static_cast<float>(model.wheels.size());
        btRaycastVehicle::btVehicleTuning tuning;
        // btRaycastVehicle multiplies the spring and damper force by the chassis mass, so the
        // model's absolute figures are divided by it here.
        tuning.m_suspensionStiffness = model.suspensionStiffness / model.massKg;
        tuning.m_suspensionCompression = model.dampingCompression / model.massKg;
        tuning.m_suspensionDamping = model.dampingRelaxation / model.massKg;
        tuning.m_maxSuspensionTravelCm = model.suspensionTravel * 100.0f;
        tuning.m_frictionSlip = model.frictionSlip;
        tuning.m_maxSuspensionForce = model.maxSuspensionForce;
        if (skipChassis_) {
            raycaster_ = std::make_unique<ChassisSkippingRaycaster>(world_, *chassis_);
        } else {
            raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        }
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        // How far each spring is pressed in at rest if the wheels share the weight evenly. For
        // example, 10000 kg on 4 springs of 100000 N/m, with gravity taken as 10, gives 0.25 m.
        const float sag = model.massKg * kGravity / (count * model.suspensionStiffness);
        for (const WheelSpec& wheel : model.wheels) {
            // The ray starts this far above the wheel, so that once the spring has sunk by the sag
            // the wheel centre rests at the model's wheel position. Positions are relative to the
            // centre of mass, like the chassis box.
            const Vec3 hardPoint = wheel.position - com + Vec3(0, model.suspensionRestLength - sag, 0);
            btWheelInfo& info = vehicle_->addWheel(ToBt(hardPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   model.suspensionRestLength, model.wheelRadius, tuning,
                                                   wheel.steered);
            // Not part of the tuning, so it is set on each wheel. The reference is used before the
            // next addWheel, which may move the wheel array.
            info.m_rollInfluence = model.rollInfluence;
        }
        // As an action the vehicle is updated inside stepSimulation, so its ray casts are part of
        // the measured tick.
        world_.addAction(vehicle_.get());
        // About what our drivetrain gives at this throttle in the middle gears.
        driveForce_ = 12500.0f * kThrottle;
    }

    bool skipChassis_;
    // The order of these members matters: the world holds pointers to the four parts before it, so
    // they must be built first and destroyed last.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btTriangleMesh> mesh_;
    std::unique_ptr<btBoxShape> box_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    // Not owned: the body belongs to objects_.
    btRigidBody* chassis_ = nullptr;
    VehicleModel model_;
    btTransform start_;
    float driveForce_ = 0.0f;
};

// range(0): 1 when the wheel rays skip the chassis as ours do.
void BM_BareBulletStep(benchmark::State& state) {
    BareBulletScene scene(TheScene(), state.range(0) != 0);
    int tick = 0;
    double speeds = 0.0;
    for (auto _ : state) {
        // The same schedule as in BM_PhysicsWorldStep, so both buses spend equal shares of the run
        // speeding up from rest.
        if (++tick % kTicksPerRun == 0) scene.Reset();
        scene.Tick();
        speeds += scene.SpeedKmh();
    }
    state.counters["mean km/h"] = benchmark::Counter(speeds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareBulletStep)->ArgName("skipChassis")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline

BENCHMARK_MAIN();
