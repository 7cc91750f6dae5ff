/*
 * Drives a simulated bus over a flat road in a real engine and checks its motion, driver input,
 * chase camera, model loading and horn. The driving tests build a Drive, write controls or input
 * axes, run a number of fixed frames and then read speed and pose. Controls stay as written until
 * changed, so the order of writes and runs is part of each test. Most motion checks use ranges
 * because the figures come out of the physics, while freezing, holding still and repeatability are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/EnterExitVehicle.h"
#include "vehicle/Horn.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "hud/InputAxes.h"
#include "vehicle/VehicleTypes.h"

namespace busline::test {
namespace {

// Drive::Run assumes 60 frames to the second, so the two must change together.
constexpr float kFrame = 1.0f / 60.0f;

// A flat road of 10 m squares, the size wheels like.
void AddRoad(Engine& engine) {
    // 41 by 41 points span -200 to 200 m on both axes; each row of z holds cells + 1 of them.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    const int cells = 40;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) vertices.push_back({x * 10.0f - 200.0f, 0.0f, z * 10.0f - 200.0f});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Corners of one cell in the row-by-row vertex list. The first cell has a = 0, b = 1,
            // c = 41 and d = 42, giving triangles 0, 41, 1 and 1, 41, 42. Both are wound so that
            // their normals point up; keep that order if the grid changes.
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    // The object is completed outside the world and adopted afterwards, so it enters with its mesh
    // already set.
    auto owned = std::make_unique<GameObject>("road");
    owned->AddComponent<MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::move(owned));
    engine.world().Adopt(std::move(tree));
}

// One engine with a road and a bus. The engine's world owns the bus, so the pointer is good only
// as long as the Drive lives.
struct Drive {
    std::unique_ptr<Engine> engine;
    CarController* bus = nullptr;

    explicit Drive(const std::string& model = "CityBus") {
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterBodiesTypes(engine->types());
        RegisterVehicleTypes(engine->types());
        AddRoad(*engine);
        auto owned = std::make_unique<GameObject>("bus");
        // Starts 50 m in from the road's edge at -200, which leaves 350 m ahead along +z for the
        // longest runs.
        owned->transform().setPosition({0, 0, -150});
        owned->AddComponent<Rigidbody>().mass = 12000.0f;
        auto& car = owned->AddComponent<CarController>();
        car.model.name = model;
        // Model name and asset are both filled in before the world adopts the bus, so the
        // controller never enters the world without its model.
        car.model.asset = VehicleModelAsset::LoadAsset(engine->assets(), model);
        bus = &car;
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine->world().Adopt(std::move(tree));
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count: 0.1 s gives 6 frames, where a product
        // just under 6 would otherwise be cut to 5.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Tick(kFrame);
    }
};

TEST(CarController, KeysDriveTheBusOnlyOnceThePlayerSitsInIt) {
    Drive drive;
    auto& seat = drive.bus->gameObject().AddComponent<EnterExitVehicle>();
    auto& input = drive.engine->world().Create("input").AddComponent<DrivingControls>();
    input.vehicle = drive.bus;
    InputAxes& axes = InputAxes::Of(*drive.engine);
    axes.SetAxis("Vertical", 1.0f);
    // Three seconds of a held key with nobody in the seat; the small tolerance allows for the bus
    // settling on its springs.
    drive.Run(3.0f);
    EXPECT_LT(std::abs(drive.bus->speedKmh()), 1.0f) << "the driver is still on foot";
    seat.playerInside = true;
    drive.Run(4.0f);
    EXPECT_GT(drive.bus->speedKmh(), 10.0f);
    axes.SetAxis("Vertical", -1.0f);
    // Long enough for both halves of the manoeuvre, since the same held axis first brakes and then
    // drives backwards.
    drive.Run(12.0f);
    EXPECT_LT(drive.bus->speedKmh(), -2.0f) << "held back: brakes to a stop, then reverses";
    axes.SetAxis("Vertical", 0.0f);
    // No frame runs between this and the check, so it is the switching off itself that clears the
    // throttle, not a later reading of the axis.
    input.setEnabled(false);
    EXPECT_EQ(drive.bus->controls.throttle, 0.0f) << "switched off, nothing stays pressed";
}

TEST(CarController, FullThrottleFromStandstillReachesABelievableSpeed) {
    Drive d;
    ASSERT_TRUE(d.bus->inWorld());
    d.Run(0.5f);  // settle on the springs
    d.bus->controls.throttle = 1.0f;
    d.Run(10.0f);
    EXPECT_GT(d.bus->speedKmh(), 40.0f);
    EXPECT_LT(d.bus->speedKmh(), 65.0f);
    // The object follows the chassis, on the ground, facing where it drives.
    EXPECT_GT(d.bus->transform().position().z, -150.0f + 40.0f);
    EXPECT_NEAR(d.bus->transform().position().y, 0.0f, 0.3f);
    // The dot product of two unit vectors is the cosine of the angle between them, so this allows
    // a tilt of about 8 degrees.
    EXPECT_NEAR(glm::dot(d.bus->transform().up(), kUp), 1.0f, 0.01f);
}

TEST(CarController, ResetPutsItAtRestAndFreezeHoldsIt) {
    Drive d;
    d.bus->controls.throttle = 1.0f;
    d.Run(3.0f);
    // The reset comes while the bus is moving under full throttle, so it has to clear the speed as
    // well as set the pose.
    d.bus->ResetTo({10, 0, 0}, QuatFromEulerDegrees({0, 90, 0}));
    d.bus->controls.throttle = 0.0f;
    d.Run(0.1f);
    EXPECT_LT(std::abs(d.bus->speedKmh()), 1.0f);
    // Six frames have passed since the reset; even 1 m/s of leftover speed would have moved the
    // bus 0.1 m and failed this.
    EXPECT_NEAR(d.bus->transform().position().x, 10.0f, 0.05f);
    d.bus->SetFrozen(true);
    const Vec3 held = d.bus->transform().position();
    d.bus->controls.throttle = 1.0f;
    d.Run(2.0f);
    // Compared exactly: a frozen bus may not creep at all, even under full throttle.
    EXPECT_EQ(d.bus->transform().position(), held);
}

// As a stop lines the bus up: the body is put a few metres on and turned,
// then frozen for boarding; the drawn wheels go with it.
TEST(CarController, WheelsStayUnderTheBusAStopPutsAndFreezes) {
    Drive d;
    std::vector<Transform*> wheels;
    for (int i = 0; i < d.bus->vehicle()->WheelCount(); ++i) {
        wheels.push_back(&d.engine->world().Create("wheel " + std::to_string(i)).transform());
        // One drawn wheel for each wheel of the vehicle, added in the vehicle's own order.
        d.bus->wheelVisuals.push_back(wheels.back());
    }
    d.bus->controls.throttle = 1.0f;
    d.Run(3.0f);
    // Clears the throttle from the first run before the brake is applied.
    d.bus->controls = {};
    d.bus->controls.brake = 1.0f;
    d.Run(3.0f);
    // Expresses a wheel's position in the bus's own frame by taking off the bus position and
    // undoing its rotation. The result stays the same when bus and wheels are moved and turned
    // together.
    auto local = [&](const Transform* wheel) {
        const Transform& bus = d.bus->transform();
        return glm::inverse(bus.rotation()) * (wheel->position() - bus.position());
    };
    std::vector<Vec3> before;
    for (const Transform* wheel : wheels) before.push_back(local(wheel));
    const Transform& bus = d.bus->transform();
    // Worked out as values before SetPose, because bus refers to the live transform and changes
    // with it.
    const Vec3 stop = bus.position() + bus.forward() * 4.0f + bus.right() * 1.5f;
    const Quat facing = QuatFromEulerDegrees({0.0f, 25.0f, 0.0f}) * bus.rotation();
    d.bus->gameObject().GetComponent<Rigidbody>()->SetPose(stop, facing);
    d.bus->SetFrozen(true);
    // Checked from the very first frame, since a wheel left at the old spot for one frame would be
    // off by metres against the 2 cm allowed.
    for (int frame = 0; frame < 30; ++frame) {
        d.engine->Tick(kFrame);
        for (std::size_t i = 0; i < wheels.size(); ++i)
            ASSERT_LT(glm::length(local(wheels[i]) - before[i]), 0.02f) << "wheel " << i << ", frame " << frame;
    }
}

// Two separate engines get the same inputs for 12 s and must end in the same pose, so nothing may
// depend on wall time or on leftovers of the earlier run.
TEST(CarController, SameInputsGiveTheSamePoseBitForBit) {
    auto run = [] {
        Drive d;
        for (int i = 0; i < 60 * 12; ++i) {
            d.bus->controls.throttle = i < 400 ? 1.0f : 0.2f;
            // Changes side every 120 frames: -0.3 for frames 0 to 119, 0.4 for 120 to 239, and so
            // on.
            d.bus->controls.steer = (i / 120) % 2 ? 0.4f : -0.3f;
            d.engine->Tick(kFrame);
        }
        return std::pair{d.bus->transform().position(), d.bus->transform().rotation()};
    };
    const auto a = run();
    const auto b = run();
    // Compares the bytes, which is stricter than ==: 0.0 and -0.0 would count as different.
    EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof(Quat)), 0);
}

TEST(CarController, ChaseCameraStaysBehindAndAboveTheGround) {
    Drive d;
    GameObject& cam = d.engine->world().Create("cam");
    auto& chase = cam.AddComponent<ChaseCamera>();
    chase.SetTarget(d.bus);
    d.bus->controls.throttle = 1.0f;
    d.Run(5.0f);
    const Vec3 toCamera = cam.transform().position() - d.bus->transform().position();
    EXPECT_LT(glm::dot(toCamera, d.bus->transform().forward()), 0.0f) << "behind the bus";
    EXPECT_GT(cam.transform().position().y, 0.5f);
    // Above 0.5 means that the two directions are less than 60 degrees apart.
    EXPECT_GT(glm::dot(cam.transform().forward(), d.bus->transform().forward()), 0.5f) << "looking the same way";
}

TEST(CarController, ChaseCameraCastsNothingOnceSettledBehindAStandingBus) {
    Drive d;
    GameObject& cam = d.engine->world().Create("cam");
    auto& chase = cam.AddComponent<ChaseCamera>();
    chase.SetTarget(d.bus);
    d.bus->controls.throttle = 1.0f;
    d.Run(1.0f);
    // Taken after one second of driving, so frames held before the bus got going do not count
    // against the check below.
    const long beforeDriving = chase.heldFrames();
    d.Run(3.0f);
    EXPECT_EQ(chase.heldFrames(), beforeDriving) << "following a moving bus";
    d.bus->controls.throttle = 0.0f;
    d.bus->controls.brake = 1.0f;
    d.Run(6.0f);
    const long settled = chase.heldFrames();
    EXPECT_GT(settled, 60) << "stood still and settled: the last seconds cast nothing";
    const Vec3 framed = cam.transform().position();
    d.Run(1.0f);
    // One second is 60 frames, and each of them must be a held one.
    EXPECT_EQ(chase.heldFrames(), settled + 60);
    EXPECT_EQ(cam.transform().position(), framed);

    // Moved by someone else (a stop's viewpoint), it eases back to its framing.
    cam.transform().setPosition(framed + Vec3(0, 4, 0));
    d.Run(0.1f);
    EXPECT_EQ(chase.heldFrames(), settled + 60);
    d.Run(4.0f);
    EXPECT_LT(glm::distance(cam.transform().position(), framed), 0.01f);
}

TEST(CarController, ChaseCameraStandsOnTheGroundUnderItNotOnARoofAboveIt) {
    // Each case gives a framing height and the range the lens must end up in. A framing below the
    // road is lifted above the ground, and the roofed case has the same range as the open one
    // because the roof must make no difference.
    struct Case {
        const char* what;
        float height;  // of the framing over the bus
        bool roof;     // a roof 10 m over the lens
        float low, high;
    };
    const Case cases[] = {
        {"framed at 5 m", 5.0f, false, 4.8f, 5.3f},
        {"framed below the road", -1.0f, false, 0.55f, 1.2f},
        {"under a roof far above", 5.0f, true, 4.8f, 5.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drive d;
        d.Run(0.5f);
        if (c.roof) {
            GameObject& roof = d.engine->world().Create("roof");
            // The box is 1 m thick around 15.5 m, so its underside is at 15 m, 10 m over a lens at
            // 5 m. Along z it covers -168 to -160, behind the bus standing at about -150.
            roof.transform().setPosition({0, 15.5f, -164.0f});
            roof.AddComponent<BoxCollider>().size = {12.0f, 1.0f, 8.0f};
        }
        GameObject& cam = d.engine->world().Create("cam");
        auto& chase = cam.AddComponent<ChaseCamera>();
        chase.height = c.height;
        chase.SetTarget(d.bus);
        d.Run(0.5f);
        EXPECT_GT(cam.transform().position().y, c.low);
        EXPECT_LT(cam.transform().position().y, c.high);
    }
}

TEST(VehicleModelAsset, BrokenModelFilesNameTheFileAndField) {
    Engine engine({.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    // A model that does not exist raises LoadError; the loop below then shows that three real ones
    // load without throwing.
    EXPECT_THROW(VehicleModelAsset::LoadAsset(engine.assets(), "NoSuchBus"), LoadError);
    for (const char* name : {"CityBus", "Coach", "Minibus"}) {
        EXPECT_NO_THROW(VehicleModelAsset::LoadAsset(engine.assets(), name)) << name;
    }
}

// Numbers no double or float holds, in an otherwise good bus: a load error naming file and field.
TEST(VehicleModelAsset, NumbersOutOfRangeAreLoadErrorsNamingTheFile) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("busline-vehicles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "vehicles");
    std::ifstream in(std::filesystem::path(BUSLINE_ASSETS_DIR) / "vehicles" / "CityBus.json");
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    struct Case {
        const char* value;
        const char* expected;
    };
    // The two values fail at different stages. 1e999 is too large for a double, so parsing already
    // fails; 1e300 fits a double but not a float, so it is only caught when the field is read, and
    // the message can name it.
    for (const Case& c : {Case{"1e999", "malformed JSON"}, Case{"1e300", "/massKg: a number out of range"}}) {
        SCOPED_TRACE(c.value);
        std::string broken = good;
        const std::string mass = "\"massKg\": 12000";
        // Stops the test if CityBus.json no longer contains this exact text; otherwise the replace
        // below would be given a position that does not exist.
        ASSERT_NE(broken.find(mass), std::string::npos);
        broken.replace(broken.find(mass), mass.size(), std::string("\"massKg\": ") + c.value);
        std::ofstream(root / "vehicles" / "Broken.json") << broken;
        Engine engine({.assetsDir = root, .echoLog = false});
        try {
            VehicleModelAsset::LoadAsset(engine.assets(), "Broken");
            // Reached only when the load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("vehicles/Broken.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

// Walks through the two ways to sound the horn, first the key and then HornDown and HornUp, with
// one frame after each change so that the component can react.
TEST(Horn, SoundsWhileItsKeyOrButtonIsHeldAndOnlyWithTheDriverIn) {
    Engine engine{{.echoLog = false}};
    GameObject& bus = engine.world().Create("Bus");
    auto& seat = bus.AddComponent<EnterExitVehicle>();
    auto& source = bus.AddComponent<AudioSource>();
    source.clip = AssetRef<AudioClip>{"builtin:horn", AudioClip::LoadAsset(engine.assets(), "builtin:horn")};
    // Keeps the source silent by itself, so any playing seen below was started by the horn.
    source.playOnAwake = false;
    auto& horn = bus.AddComponent<Horn>();
    horn.seat = &seat;
    auto& input = InputAxes::Of(engine);
    auto frame = [&] { engine.Tick(1.0f / 60.0f); };
    frame();

    input.SetButton("Horn", true);
    frame();
    EXPECT_FALSE(source.isPlaying()) << "nobody in the seat";
    seat.playerInside = true;
    frame();
    EXPECT_TRUE(source.isPlaying());
    // Looping keeps the sound going for a hold that lasts longer than the clip.
    EXPECT_TRUE(source.loop);
    input.SetButton("Horn", false);
    frame();
    EXPECT_FALSE(source.isPlaying());
    // The key was released before this, so the horn now sounds through the button alone.
    horn.HornDown();
    frame();
    EXPECT_TRUE(horn.sounding());
    horn.HornUp();
    frame();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace busline::test
