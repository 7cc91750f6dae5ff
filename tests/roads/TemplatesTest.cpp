/*
 * Instantiates the game's templates by name and inspects the objects they produce: buses, people,
 * the avatar and the bus stop. Each test gets a fresh engine from the fixture with the game types
 * registered, makes its objects through one helper, and looks up components and child paths on
 * them. Where behaviour matters, the engine is ticked so that the animators run or errors reach
 * the log.
 */
#include <gtest/gtest.h>

#include <set>

#include "anim/Animator.h"
#include "bodies/Rigidbody.h"
#include "agents/NavMeshAgent.h"
#include "core/Engine.h"
#include "render/MeshRenderer.h"
#include "GameTypes.h"
#include "roads/RoadsTypes.h"
#include "vehicle/CarController.h"
#include "vehicle/EnterExitVehicle.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Templates : ::testing::Test {
    Engine engine{{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false}};
    // Runs before each test body, so the component types are known before the first template is
    // instantiated.
    Templates() {
        RegisterGameTypes(engine.types());
    }
    // Throws when nothing was made, which lets callers use the reference without a null check.
    // Nothing here removes an instance, so objects made earlier in a test are still present when
    // later ones are made.
    GameObject& Make(const std::string& name) {
        // The quaternion takes w first, so this is no rotation.
        GameObject* made = engine.scenes().Instantiate(TemplateRef{name}, Vec3(0.0f), Quat(1, 0, 0, 0));
        if (!made) throw std::runtime_error("no instance of " + name);
        return *made;
    }
    // Counts the root itself as well as all its descendants. Callers end the prefix with a space:
    // "Seat 3" matches "Seat ", but a parent called "Seats" would not.
    int CountNamed(const Transform& root, const std::string& prefix) const {
        int n = root.gameObject().name().rfind(prefix, 0) == 0 ? 1 : 0;
        for (const Transform* c : root.children()) n += CountNamed(*c, prefix);
        return n;
    }
};

std::vector<std::string> AllTemplates() {
    std::vector<std::string> names = {"CityBus", "Coach", "Minibus", "BusStop", "Avatar"};
    // Numbers below ten get a leading zero, giving Person_01 to Person_10.
    for (int i = 1; i <= 10; ++i) names.push_back(std::string("Person_") + (i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

TEST_F(Templates, EveryTemplateInstantiatesWithoutErrors) {
    for (const std::string& name : AllTemplates()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(Make(name));
    }
    // Instantiating may succeed while the first frame still logs an error, so the log is read
    // after a tick with all the templates present.
    engine.Tick(kFrame);
    for (const auto& line : engine.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// What each bus should carry. The seat count is also the expected number of boarding spots, one
// for each seat.
struct BusCase {
    const char* name;
    int seats;
    std::size_t wheels;
};

TEST_F(Templates, BusesCarryTheirModelDoorsSeatsAndSpots) {
    for (const BusCase& c : {BusCase{"CityBus", 24, 4}, BusCase{"Coach", 36, 6}, BusCase{"Minibus", 12, 4}}) {
        SCOPED_TRACE(c.name);
        GameObject& bus = Make(c.name);
        EXPECT_EQ(bus.tag(), "Player");
        auto* car = bus.GetComponent<CarController>();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->model);
        EXPECT_EQ(car->model.name, c.name);
        EXPECT_TRUE(car->inWorld());
        EXPECT_EQ(car->wheelVisuals.size(), c.wheels);
        // The right number of entries is not enough, because a reference in the list could still
        // be empty.
        for (const auto& w : car->wheelVisuals) EXPECT_TRUE(w);
        EXPECT_TRUE(car->steeringWheel);
        EXPECT_EQ(car->headlights.size(), 2u);
        auto* seat = bus.GetComponent<EnterExitVehicle>();
        ASSERT_NE(seat, nullptr);
        EXPECT_TRUE(seat->driver);
        EXPECT_TRUE(seat->cockpitCamera);
        EXPECT_EQ(CountNamed(bus.transform(), "Seat "), c.seats);
        EXPECT_EQ(CountNamed(bus.transform(), "Boarding Spot "), c.seats);
        EXPECT_NE(bus.transform().Find("Passengers"), nullptr);
        // Doors: tagged, animated, and inside the model's body outline.
        const Vec3 half = car->model->model.chassisHalfExtents;
        int doors = 0;
        for (const char* door : {"Doors/Front Door", "Doors/Middle Door", "Doors/Driver Door"}) {
            Transform* d = bus.transform().Find(door);
            ASSERT_NE(d, nullptr) << door;
            EXPECT_EQ(d->gameObject().tag(), "Door");
            auto* animator = d->gameObject().GetComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->runtimeAnimatorController.name, "VehicleDoor");
            EXPECT_NE(d->Find("Hinge"), nullptr);
            // A door lies in the plane of a side wall: its sideways offset equals the half width,
            // on either side, and its lengthwise offset stays short of the ends.
            EXPECT_NEAR(std::abs(d->localPosition().x), half.x, 0.01f);
            EXPECT_LT(std::abs(d->localPosition().z), half.z);
            ++doors;
        }
        EXPECT_EQ(doors, 3);
    }
}

TEST_F(Templates, PeopleAreDistinctPassengersWithTheBodyPartsTheirAnimatorMoves) {
    // One string per person, built from scale and shirt colour. Duplicates collapse in a set, so
    // its size is ten only if all ten differ.
    std::set<std::string> looks;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = std::string("Person_") + (i < 10 ? "0" : "") + std::to_string(i);
        SCOPED_TRACE(name);
        GameObject& person = Make(name);
        // People wait inactive in their crowd until the roster picks them.
        EXPECT_FALSE(person.activeSelf());
        person.SetActive(true);
        EXPECT_EQ(person.tag(), "Passenger");
        EXPECT_NE(person.GetComponent<NavMeshAgent>(), nullptr);
        auto* animator = person.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->runtimeAnimatorController.name, "Passenger");
        // Walking moves the limbs the controller names.
        Transform* leg = person.transform().Find("Body/LegL");
        ASSERT_NE(leg, nullptr);
        for (const char* part : {"Body/Spine", "Body/Spine/ArmL", "Body/Spine/ArmR", "Body/LegR"})
            EXPECT_NE(person.transform().Find(part), nullptr) << part;
        animator->SetFloat("Speed", 1.0f);
        // Twenty frames are a third of a second, time for the animator to take up the new speed,
        // reach the walk state and swing the leg away from rest.
        for (int f = 0; f < 20; ++f) engine.Tick(kFrame);
        EXPECT_EQ(animator->currentStateName(), "Walk");
        // The swing may be forwards or backwards at this moment, so only its size is checked.
        EXPECT_GT(std::abs(EulerDegreesFromQuat(leg->localRotation()).x), 1.0f);
        const auto* shirt = person.transform().Find("Body/Spine/Torso")->gameObject().GetComponent<MeshRenderer>();
        const Color c = shirt->currentMaterial().color;
        looks.insert(std::to_string(person.transform().localScale().x) + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b));
    }
    EXPECT_EQ(looks.size(), 10u);
}

TEST_F(Templates, TheAvatarStandsUprightAndTheStopHasItsZone) {
    GameObject& avatar = Make("Avatar");
    EXPECT_EQ(avatar.tag(), "Player");
    auto* body = avatar.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // With all three axes frozen, contacts cannot tip the body over.
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    EXPECT_EQ(avatar.GetComponent<Animator>()->runtimeAnimatorController.name, "Avatar");

    GameObject& stop = Make("BusStop");
    // These children are found by exact name directly beneath the stop's root.
    EXPECT_NE(stop.transform().Find("StopZone"), nullptr);
    EXPECT_NE(stop.transform().Find("Shelter"), nullptr);
    EXPECT_NE(stop.transform().Find("Bay"), nullptr);
}

}  // namespace
}  // namespace busline::test
