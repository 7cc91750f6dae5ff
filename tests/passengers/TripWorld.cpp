/*
 * Builds a complete small trip in a headless engine: ground, hub, bus, parking zones, handlers and
 * a crowd of ten characters. Everything is wired by pointer as it is created, so the build steps
 * depend on each other's order. The crowd starts inactive, which lets a test alter the world
 * before ActivateCrowd makes the roster draw its riders. After that a test advances time with Run
 * and reads the outcome from the objects or the log.
 */
#include "TripWorld.h"

#include "agents/AgentsTypes.h"
#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"
#include "anim/AnimTypes.h"
#include "anim/Animator.h"
#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "passengers/MoveCharacter.h"
#include "passengers/ParkingController.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/PassengersTypes.h"
#include "passengers/RandomCharactersController.h"
#include "ui/Image.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/VehicleCameraSettings.h"

namespace busline::test {
namespace {

// The label becomes the name of the reference, which tests compare. Several labels can therefore
// stand for one asset, as the two door-side controllers do.
AssetRef<AnimatorController> Controller(Engine& engine, const std::string& asset, const std::string& label) {
    return {label, AnimatorController::LoadAsset(engine.assets(), asset)};
}

}  // namespace

TripWorld::TripWorld(int slots, int levels) {
    engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    // Types are registered before any object is made, since the build steps add components of
    // these types.
    RegisterBodiesTypes(engine->types());
    RegisterAgentsTypes(engine->types());
    RegisterAnimTypes(engine->types());
    RegisterPassengersTypes(engine->types());
    // The bus registers itself with the hub, the level fills the hub's levels and the crowd is
    // handed to the level's handlers, so this order cannot be changed freely.
    BuildGround();
    BuildHub(levels);
    BuildBus(slots);
    BuildLevel(slots);
    BuildCrowd(slots);
}

void TripWorld::BuildGround() {
    GameObject& ground = engine->world().Create("ground");
    auto& walkable = ground.AddComponent<NavMeshSurface>();
    walkable.size = {60, 0.2f, 60};
    // Half the 0.2 thickness below zero puts the walkable top at y = 0, the height of the spots
    // and the characters.
    walkable.center = {0, -0.1f, 0};
}

void TripWorld::BuildHub(int levels) {
    World& world = engine->world();
    parking = &world.Create("Parking");
    parking->AddComponent<Image>();
    GameObject& cam = world.Create("MainCam");
    cam.AddComponent<ChaseCamera>();
    GameObject& blackOut = world.Create("BlackOut");
    blackOut.SetActive(false);
    GameObject& hubObject = world.Create("Hub");
    hub = &hubObject.AddComponent<GameplayController>();
    hub->Parking = parking;
    hub->MainCam = &cam;
    hub->BlackOut = &blackOut;
    // The entries are only created here. BuildLevel fills in each one, so the count must be final
    // by then.
    hub->Levels.resize(static_cast<size_t>(levels));
}

void TripWorld::BuildBus(int slots) {
    World& world = engine->world();
    bus = &world.Create("Bus");
    // The parking zones react to colliders with this tag alone.
    bus->setTag("Player");
    bus->transform().setPosition({0, 0.6f, 0});
    auto& box = bus->AddComponent<BoxCollider>();
    box.size = {2.5f, 1.0f, 10.0f};
    auto& body = bus->AddComponent<Rigidbody>();
    body.mass = 1000.0f;
    // A kinematic body stays where its pose puts it. The ground has no collider, so a falling bus
    // would have nothing to land on.
    body.setKinematic(true);
    auto& framing = bus->AddComponent<VehicleCameraSettings>();
    // Different from the zone's 20 and 9, so a test can tell whose framing the camera uses.
    framing.distance = 12.0f;
    framing.height = 4.0f;
    seats = &bus->AddComponent<PassengersSitPositions>();
    container = &world.Create("Passengers", &bus->transform());
    seats->ParentVehicle = container;
    for (int i = 0; i < slots; ++i) {
        // Boarding spots in a row on the bus's right, seats in a row inside.
        GameObject& spot = world.Create("spot" + std::to_string(i), &bus->transform());
        // Spots are 1.5 m apart: slot 0 is at z = -2, slot 1 at -0.5 and slot 2 at 1.
        spot.transform().setPosition({3.0f, 0.0f, -2.0f + 1.5f * static_cast<float>(i)});
        seats->Positions.emplace_back(&spot);
        // Seats hang under the container and not directly under the bus, so they follow its scale
        // when it changes.
        GameObject& seat = world.Create("seat" + std::to_string(i), &container->transform());
        seat.transform().setPosition({0.5f, 1.0f, -2.0f + static_cast<float>(i)});
        seats->SitPositions.emplace_back(&seat);
    }
    for (int d = 0; d < 2; ++d) {
        GameObject& door = world.Create("door" + std::to_string(d), &bus->transform());
        door.AddComponent<Animator>().SetController(Controller(*engine, "VehicleDoor", "VehicleDoor"));
        seats->doors.emplace_back(&door);
    }
    hub->currentVehicle = bus;
}

// Needs stopPose to exist already, because the zone keeps a reference to its transform.
ParkingController& TripWorld::Zone(const std::string& name, float z) {
    GameObject& zone = engine->world().Create(name);
    zone.transform().setPosition({0, 1, z});
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {8, 3, 14};
    box.setEnabled(false);  // re-add with the size above
    box.setEnabled(true);
    auto& parkingZone = zone.AddComponent<ParkingController>();
    parkingZone.VehicleStopPosition.emplace_back(&stopPose->transform());
    parkingZone.CameraDistance = 20.0f;
    parkingZone.CameraHeight = 9.0f;
    return parkingZone;
}

void TripWorld::BuildLevel(int slots) {
    World& world = engine->world();
    stopPose = &world.Create("StopPose");
    // Half a metre ahead of where the bus starts, so that snapping to it can be seen.
    stopPose->transform().setPosition({0, 0.6f, 0.5f});
    stopPose->transform().setEulerAngles({0, 0, 0});
    pickZone = &Zone("PickZone", 0.0f);
    dropZone = &Zone("DropZone", 0.0f);
    // Both zones lie at z = 0 around the bus. Left active, this one would start timing along with
    // the pick-up zone.
    dropZone->gameObject().SetActive(false);

    GameObject& pickObject = world.Create("PickHandler");
    pick = &pickObject.AddComponent<PassengersPickHandler>();
    pick->ParkingController_Pick = &pickZone->gameObject();
    GameObject& dropObject = world.Create("DropHandler");
    // The handler stays inactive until its zone, its spots and the levels are set, and is switched
    // on at the end of this method.
    dropObject.SetActive(false);
    drop = &dropObject.AddComponent<PassengersDropHandler>();
    drop->ParkingController_Drop = &dropZone->gameObject();
    for (int i = 0; i < slots; ++i) {
        GameObject& spot = world.Create("dropSpot" + std::to_string(i));
        spot.transform().setPosition({-6.0f, 0.0f, -2.0f + 1.5f * static_cast<float>(i)});
        drop->DropPositions.emplace_back(&spot);
    }
    dropPoint = &world.Create("DropPoint");
    dropPoint->SetActive(false);
    // All levels share the same handlers and drop point, so a test can select any of them and play
    // the same trip.
    for (LevelInfo& level : hub->Levels) {
        level.passengersPickController = &pickObject;
        level.passengersDropController = &dropObject;
        level.DropPoint = dropPoint;
        level.CashReward = 250;
        level.time = 300.0f * 60.0f;
    }
    dropObject.SetActive(true);
    // Repeated after the handler's activation, so that the zone is inactive when the trip starts.
    dropZone->gameObject().SetActive(false);
}

void TripWorld::BuildCrowd(int slots) {
    World& world = engine->world();
    GameObject& crowd = world.Create("Crowd");
    crowd.SetActive(false);
    roster = &crowd.AddComponent<RandomCharactersController>();
    roster->CarEnteringFromLeftAnim = Controller(*engine, "Passenger", "EnterFromLeft");
    roster->CarEnteringFromRightAnim = Controller(*engine, "Passenger", "EnterFromRight");
    // One empty slot per rider, filled when the crowd is activated. There may be more slots than
    // the ten characters below.
    roster->Passengers.resize(static_cast<size_t>(slots));
    for (int i = 0; i < 10; ++i) {
        GameObject& figure = world.Create("character" + std::to_string(i), &crowd.transform());
        figure.setTag("Passenger");
        figure.SetActive(false);
        // Two rows of five, by remainder and integer division: character 7 has column 2 and row 1,
        // so x = 9.6 and z = -1.5.
        figure.transform().setPosition({8.0f + 0.8f * static_cast<float>(i % 5), 0.0f, -3.0f + 1.5f * static_cast<float>(i / 5)});
        auto& agent = figure.AddComponent<NavMeshAgent>();
        // The crowd settles a little short of a spot when walkers pass close by.
        agent.stoppingDistance = 0.5f;
        agent.radius = 0.25f;
        figure.AddComponent<Animator>().SetController(Controller(*engine, "Passenger", "Passenger"));
        auto& walker = figure.AddComponent<MoveCharacter>();
        walker.ParentCharacter = &crowd;
        walker.speed = 1.0f;
        roster->Characters.emplace_back(&figure);
    }
    // The casts give both handlers one common type for the list. They are created in BuildLevel,
    // so this has to come after it.
    for (auto* handler : {static_cast<StopHandler*>(pick), static_cast<StopHandler*>(drop)}) handler->SetPassengers(&crowd);
}

void TripWorld::ActivateCrowd() { roster->gameObject().SetActive(true); }

// Valid only after ActivateCrowd, since the slots are empty before the draw.
MoveCharacter& TripWorld::Walker(int slot) const {
    return *roster->Passengers[static_cast<size_t>(slot)]->GetComponent<MoveCharacter>();
}

void TripWorld::Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.2 s is 12 frames even if the product falls just
    // below. The count ignores the time scale: slowed game time still gets the full number of
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Tick(kFrame);
}

// Counts matching lines over the whole log, so a line with the fragment twice adds one. Fragments
// with spaces at both ends avoid matching inside longer words.
int TripWorld::Lines(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : engine->log().lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace busline::test
