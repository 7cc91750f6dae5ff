/*
 * Drives the gameplay hub through a level's life in a small hand-built world: spawning, boarding,
 * driving, stops, buttons, warnings and completion. Scene writes the stored choices, builds the
 * objects the hub refers to, adopts the hub last and runs one frame; tests then call the hub's
 * methods and let simulated time pass with Run. Probe and FakeHandler receive the hub's calls, so
 * a test can read what was sent and in which order. Time passes in frames of 1/60 s, so checks
 * before and after a delay bracket its length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/StopHandler.h"
#include "gameplay/Timer.h"
#include "render/MeshRenderer.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/EnterExitVehicle.h"
#include "vehicle/VehicleTypes.h"

namespace busline::test {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// Counts the operations the hub sends to the bus and the stop handlers.
struct Probe : Component {
    std::vector<std::string> calls;
    void StartComsumption() { calls.push_back("StartComsumption"); }
    void DriverDoorOpen() { calls.push_back("DriverDoorOpen"); }
    void DriverDoorClose() { calls.push_back("DriverDoorClose"); }
    void MoveCharacter() { calls.push_back("MoveCharacter"); }
    void DoorOpen() { calls.push_back("DoorOpen"); }
    static void Describe(TypeBuilder<Probe>& t) {
        t.Op("StartComsumption", &Probe::StartComsumption)
            .Op("DriverDoorOpen", &Probe::DriverDoorOpen)
            .Op("DriverDoorClose", &Probe::DriverDoorClose)
            .Op("MoveCharacter", &Probe::MoveCharacter)
            .Op("DoorOpen", &Probe::DoorOpen);
    }
};

// A stop handler as the passengers library will provide it.
struct FakeHandler : Component, StopHandler {
    Ref<GameObject> zone;
    GameObject* roster = nullptr;
    void SetPassengers(GameObject* r) override { roster = r; }
    GameObject* ParkingZone() const override { return zone.get(); }
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A temporary assets folder: the shipped vehicle models, a bus template with
// a cockpit camera and a roster template.
fs::path MakeAssets() {
    // The process id keeps test programs running side by side apart. Within one process the scenes
    // share this folder, and a Scene removes it at its end, so one Scene must be gone before the
    // next is built.
    const fs::path root = fs::temp_directory_path() / ("busline-gameplay-" + std::to_string(::getpid()));
    fs::create_directories(root / "vehicles");
    for (const auto& e : fs::directory_iterator(fs::path(BUSLINE_ASSETS_DIR) / "vehicles"))
        fs::copy_file(e.path(), root / "vehicles" / e.path().filename(), fs::copy_options::overwrite_existing);
    // The ids driver and cockpit tie the seat's references to the children below. The driver
    // starts inactive and the cockpit camera active, so tests can see both being switched. The
    // Probe sits on the root, where busProbe looks for it.
    Write(root / "templates/Bus.json", R"({"name": "Bus", "tag": "Player", "components": [
        {"type": "Rigidbody", "mass": 12000}, {"type": "CarController", "model": "CityBus"},
        {"type": "EnterExitVehicle", "driver": "driver", "cockpitCamera": "cockpit"}, {"type": "Probe"}],
        "children": [{"id": "driver", "name": "Driver", "active": false}, {"id": "cockpit", "name": "Cockpit"}]})");
    Write(root / "templates/Crowd.json", R"({"name": "Crowd"})");
    return root;
}

// Lays a flat square of 200 m a side at height 0, centred on the origin: 21 by 21 vertices 10 m
// apart, two triangles per cell, 800 in all. The buses spawn and drive on it.
void AddRoad(Engine& engine) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    const int cells = 20;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) vertices.push_back({x * 10.0f - 100.0f, 0.0f, z * 10.0f - 100.0f});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices run along x first, so the next row starts cells + 1 further on. The first
            // cell has a = 0, b = 1, c = 21, d = 22 and gives the triangles 0, 21, 1 and 1, 21,
            // 22, wound so that their normals by the right-hand rule point up.
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    engine.world().Create("road").AddComponent<MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
}

// The gameplay scene in small: a hub with three levels, the avatar, cameras,
// canvases and a timer. The hub is adopted last so its creation sees the rest.
struct Scene {
    fs::path assets = MakeAssets();
    std::unique_ptr<Engine> engine;
    GameplayController* hub = nullptr;
    Timer* timer = nullptr;
    GameObject* avatar = nullptr;
    GameObject* mainCam = nullptr;
    std::vector<GameObject*> zones;

    GameObject& Make(const std::string& name, bool active = true) {
        GameObject& o = engine->world().Create(name);
        o.SetActive(active);
        return o;
    }
    Ref<Transform> Pose(const std::string& name, Vec3 position, float yaw) {
        GameObject& o = Make(name);
        o.transform().SetPositionAndRotation(position, QuatFromEulerDegrees({0, yaw, 0}));
        return &o.transform();
    }

    explicit Scene(int storedLevel = 1, int storedVehicle = 0) {
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = assets, .echoLog = false});
        // Registration comes before building, since the templates name their component types; the
        // stored choices come before the hub, which reads them at creation.
        RegisterBodiesTypes(engine->types());
        RegisterVehicleTypes(engine->types());
        RegisterGameplayTypes(engine->types());
        engine->types().Add<Probe>("Probe");
        Progress::SetSelectedLevel(storedLevel);
        Progress::SetSelectedVehicle(storedVehicle);
        // Differs from the three levels built below, so a test can tell that the hub replaced it.
        Progress::SetTotalLevels(7);  // a menu's idea of the count
        AddRoad(*engine);
        avatar = &Make("Avatar");
        mainCam = &Make("MainCam");
        mainCam->AddComponent<ChaseCamera>();
        auto& timerObject = Make("Timer");
        timer = &timerObject.AddComponent<Timer>();
        timer->MaxTime = 999.0f;

        // Built outside the world so that its fields are filled before its creation code runs. The
        // pointer in hub stays usable, because only ownership moves later, not the object.
        auto owned = std::make_unique<GameObject>("Gameplay");
        auto& g = owned->AddComponent<GameplayController>();
        hub = &g;
        g.Vehicles = {TemplateRef{"Bus"}};
        g.timer = timer;
        g.MainCam = mainCam;
        g.ThirdPersonController = avatar;
        g.ThirdPersonCamera = &Make("TpcCamera");
        g.TpcControls = &Make("TpcControls", false);
        g.Vehicle_Controls = &Make("VehicleControls");
        g.Vehicle_DoorButton = &Make("DoorButton");
        g.BlackOut = &Make("BlackOut", false);
        g.ObjectiveController = &Make("Objective", false);
        g.GameplayCanvas = &Make("Canvas");
        g._MiniMap = &Make("MiniMapPanel");
        g.CoinsSlot = &Make("CoinsSlot", false);
        // The starts lie 10 m apart along x, so the x of a spawned bus tells its level: 0, 10 or
        // 20. The avatar starts 8 m away along z at another yaw, which keeps the two poses apart.
        for (int i = 0; i < 3; ++i) {
            LevelInfo level;
            const float x = 10.0f * static_cast<float>(i);
            level.PlayerPosition = Pose("bus-start" + std::to_string(i), {x, 0.5f, 0}, 90.0f);
            level.TpcPosition = Pose("tpc-start" + std::to_string(i), {x, 0, -8}, 45.0f);
            level.LevelItem = &Make("level" + std::to_string(i));
            level.DropPoint = &Make("drop" + std::to_string(i));
            level.Characters = TemplateRef{"Crowd"};
            // Goes over the addresses of the two fields, so that the assignment through handler
            // fills the level itself; this must happen before push_back copies it. zones receives
            // the pick-up zone and then the drop-off zone of each level.
            for (auto* handler : {&level.passengersPickController, &level.passengersDropController}) {
                GameObject& h = Make("handler");
                h.AddComponent<Probe>();
                auto& fake = h.AddComponent<FakeHandler>();
                fake.zone = &Make("zone", false);
                zones.push_back(fake.zone.get());
                *handler = &h;
            }
            g.Levels.push_back(level);
        }
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine->world().Adopt(std::move(tree));
        // The first frame runs the hub's start, after its creation in Adopt.
        engine->Tick(kFrame);
    }
    ~Scene() {
        // The engine goes first, so nothing still uses the assets folder when it is removed. The
        // error code keeps a failed removal from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 1.3 s is 78 frames even
        // if the float product lands just under 78.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Tick(kFrame);
    }
    CarController& car() { return *hub->currentCar(); }
    Probe& busProbe() { return *hub->currentVehicle->GetComponent<Probe>(); }
    std::vector<std::string>& handlerCalls(const Ref<GameObject>& h) { return h->GetComponent<Probe>()->calls; }
    // Long enough for the wait at the door to pass: the avatar is still outside after 1.1 s and
    // seated by 1.3 s.
    void EnterBus() {
        hub->OpenDriverVehicleDoor();
        Run(1.3f);
    }
};

TEST(GameplayController, CreationWritesTheLevelCountAndPlacesAvatarAndBus) {
    Scene s(1);
    EXPECT_EQ(Progress::TotalLevels(), 3);
    EXPECT_EQ(s.hub->SelectedLevel, 1);
    const LevelInfo& level = s.hub->Levels[1];
    EXPECT_NEAR(glm::distance(s.avatar->transform().position(), level.TpcPosition->position()), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(s.avatar->transform().rotation(), level.TpcPosition->rotation())), 1.0f, 1e-4f);
    ASSERT_TRUE(s.hub->currentVehicle);
    EXPECT_NEAR(s.hub->currentVehicle->transform().position().x, 10.0f, 0.05f);
    EXPECT_NEAR(s.hub->currentVehicle->transform().eulerAngles().y, 90.0f, 1.0f);
    EXPECT_EQ(s.mainCam->GetComponent<ChaseCamera>()->target.get(), &s.car());
    // The template leaves the cockpit camera active, so it must have been switched off during the
    // spawn or the first frame.
    EXPECT_FALSE(s.hub->currentVehicle->GetComponent<EnterExitVehicle>()->cockpitCamera->activeSelf());
}

TEST(GameplayController, StartLeavesOnlyTheOnFootControls) {
    Scene s;
    // Scene builds the level items, mini map and vehicle controls active and the on-foot controls
    // inactive, so these checks all see a change.
    for (const auto& level : s.hub->Levels) EXPECT_FALSE(level.LevelItem->activeSelf());
    EXPECT_FALSE(s.hub->_MiniMap->activeSelf());
    EXPECT_FALSE(s.hub->Vehicle_Controls->activeSelf());
    EXPECT_TRUE(s.hub->TpcControls->activeSelf());
}

// A damaged or foreign save must still give a bus at a level's start, and say what it changed.
TEST(GameplayController, StoredChoicesOutOfRangeAreBroughtBackWithALogLine) {
    struct Case {
        int level, vehicle, usedLevel;
    };
    // With three levels and one vehicle the valid ranges are 0 to 2 and 0 to 0. A level outside
    // goes to the nearer end: INT_MAX becomes 2, INT_MIN becomes 0. Vehicle 1 is the first index
    // past the list.
    for (const Case& c : {Case{-1, 0, 0}, Case{INT_MAX, 1, 2}, Case{1, -5, 1}, Case{INT_MIN, INT_MAX, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
        Scene s(c.level, c.vehicle);
        ASSERT_TRUE(s.hub->currentVehicle) << "no bus spawned";
        EXPECT_EQ(s.hub->SelectedLevel, c.usedLevel);
        EXPECT_EQ(Progress::SelectedLevel(), c.usedLevel);
        EXPECT_EQ(Progress::SelectedVehicle(), 0);
        EXPECT_NEAR(s.hub->currentVehicle->transform().position().x, 10.0f * static_cast<float>(c.usedLevel), 0.05f);
        // A log line must appear exactly when a value was changed: level 1 with vehicle -5 logs
        // the vehicle and not the level.
        EXPECT_EQ(s.engine->log().Contains("\"SelectedLevel\""), c.level != c.usedLevel);
        EXPECT_EQ(s.engine->log().Contains("\"SelectedVehicle\""), c.vehicle != 0);
        for (const auto& line : s.engine->log().lines()) {
            if (line.text.find("Selected") == std::string::npos) continue;
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
        }
    }
}

TEST(GameplayController, GroundSurfaceNeverTakesTheLastMaterial) {
    std::set<std::string> seen;
    // Forty seeds give the random pick forty repeatable draws, enough for each permitted material
    // to turn up.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Engine engine(EngineConfig{.seed = seed, .echoLog = false});
        RegisterGameplayTypes(engine.types());
        auto owned = std::make_unique<GameObject>("Gameplay");
        auto& ground = owned->AddComponent<MeshRenderer>();
        auto& g = owned->AddComponent<GameplayController>();
        for (const char* m : {"a", "b", "c", "d"}) g.groundMaterials.push_back(AssetRef<Material>{m, nullptr});
        g.groundMesh = {&ground};
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine.world().Adopt(std::move(tree));
        // Read without a tick: the material is picked while the hub is adopted.
        seen.insert(ground.material.name);
    }
    // Equality checks both sides: a, b and c all occur, and d never does.
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(GameplayController, EnteringTheBusHandsOverToDrivingAndStartsTheLevel) {
    Scene s(1);
    s.hub->OpenDriverVehicleDoor();
    EXPECT_FALSE(s.hub->Vehicle_DoorButton->activeSelf());
    // The two runs bracket the door's delay: at 66 frames the avatar is still outside, at 78 the
    // seat is taken.
    s.Run(1.1f);
    EXPECT_TRUE(s.avatar->activeSelf());  // the door is still opening
    s.Run(0.2f);
    auto* seat = s.hub->currentVehicle->GetComponent<EnterExitVehicle>();
    EXPECT_TRUE(seat->playerInside);
    EXPECT_TRUE(seat->driver->activeSelf());
    EXPECT_FALSE(s.car().engineRunning);
    EXPECT_FALSE(s.avatar->activeSelf());
    EXPECT_EQ(s.hub->ThirdPersonCamera->transform().parent(), nullptr);
    // No door animator here: the hand-over follows at once.
    s.Run(0.1f);
    EXPECT_EQ(s.busProbe().calls, (std::vector<std::string>{"DriverDoorOpen", "DriverDoorClose", "StartComsumption"}));
    EXPECT_TRUE(s.hub->BlackOut->activeSelf());
    EXPECT_TRUE(s.hub->Vehicle_Controls->activeSelf());
    EXPECT_FALSE(s.hub->TpcControls->activeSelf());
    EXPECT_FALSE(s.hub->ThirdPersonCamera->activeSelf());
    EXPECT_TRUE(s.mainCam->activeSelf());
    EXPECT_TRUE(s.engine->log().Contains("SelectedLevel1"));
    // Only the selected level is shown, its roster handed to both stops.
    const LevelInfo& level = s.hub->Levels[1];
    EXPECT_FALSE(s.hub->Levels[0].LevelItem->activeSelf());
    EXPECT_TRUE(level.LevelItem->activeSelf());
    EXPECT_FALSE(level.DropPoint->activeSelf());
    ASSERT_TRUE(s.hub->characters);
    EXPECT_EQ(level.passengersPickController->GetComponent<FakeHandler>()->roster, s.hub->characters.get());
    EXPECT_EQ(level.passengersDropController->GetComponent<FakeHandler>()->roster, s.hub->characters.get());
}

TEST(GameplayController, InitializeLevelsResetsAndStopsTheTimerThenOpensTheObjective) {
    Scene s(0);
    // Starts above MaxTime, so that the 999 below can come only from the reset.
    s.timer->StartTimer(5000.0f);
    s.hub->InitializeLevels();
    EXPECT_FALSE(s.timer->isRunning);
    EXPECT_FLOAT_EQ(s.timer->CurrentTime, 999.0f);
    // The objective opens about a second later: closed at 54 frames, open at 63.
    s.Run(0.9f);
    EXPECT_FALSE(s.hub->ObjectiveController->activeSelf());
    s.Run(0.15f);
    EXPECT_TRUE(s.hub->ObjectiveController->activeSelf());
    EXPECT_FLOAT_EQ(s.engine->clock().timeScale(), 0.00001f);
    s.hub->Ok_Objective();
    EXPECT_FALSE(s.hub->ObjectiveController->activeSelf());
    EXPECT_FLOAT_EQ(s.engine->clock().timeScale(), 1.0f);
}

TEST(GameplayController, EnableOrDisableControlsFreezesAndReleasesTheBus) {
    Scene s(0);
    s.Run(0.5f);  // settle on the springs
    // The bus is driven without boarding, because boarding leaves the engine off. The throttle
    // stays pressed to the end, so the freeze has to hold against it and the release needs no new
    // input.
    s.car().controls.throttle = 1.0f;
    s.Run(2.0f);
    ASSERT_GT(s.car().speedKmh(), 5.0f);

    s.hub->EnableOrDisableControls(false);
    EXPECT_FALSE(s.hub->GameplayCanvas->activeSelf());
    EXPECT_FALSE(s.hub->_MiniMap->activeSelf());
    EXPECT_TRUE(s.hub->CoinsSlot->activeSelf());
    s.Run(0.1f);
    const Vec3 held = s.hub->currentVehicle->transform().position();
    s.Run(1.0f);
    EXPECT_LT(glm::distance(s.hub->currentVehicle->transform().position(), held), 0.05f);

    s.hub->EnableOrDisableControls(true);
    EXPECT_TRUE(s.hub->GameplayCanvas->activeSelf());
    EXPECT_FALSE(s.hub->CoinsSlot->activeSelf());
    s.Run(2.0f);
    EXPECT_GT(glm::distance(s.hub->currentVehicle->transform().position(), held), 1.0f);
}

TEST(GameplayController, StopsFollowTheLevelPhase) {
    Scene s(2);
    LevelInfo& level = s.hub->Levels[2];
    // FakeHandler never switches its zone and Scene makes the zones inactive, so what changes
    // later comes from the hub or from this test.
    GameObject* pickZone = level.passengersPickController->GetComponent<FakeHandler>()->zone.get();
    GameObject* dropZone = level.passengersDropController->GetComponent<FakeHandler>()->zone.get();

    // Showing the level arms both stops (their handlers switch their zones
    // on); the level start leaves only the pick-up armed.
    pickZone->SetActive(true);
    dropZone->SetActive(true);
    s.EnterBus();
    EXPECT_TRUE(pickZone->activeSelf());
    EXPECT_FALSE(dropZone->activeSelf()) << "parking at the drop-off first must not start a boarding there";
    s.hub->MoveCharacter();
    EXPECT_EQ(s.handlerCalls(level.passengersPickController), std::vector<std::string>{"MoveCharacter"});

    // False makes the drop-off the current stop. The call below applies it to the zones, and
    // MoveCharacter then sends DoorOpen to the drop-off's handler instead of MoveCharacter to the
    // pick-up's.
    level.isPassengerPicked = false;
    s.hub->EnableOrDisableParkingComponents();
    EXPECT_FALSE(pickZone->activeSelf());
    EXPECT_TRUE(dropZone->activeSelf());
    s.hub->MoveCharacter();
    EXPECT_EQ(s.handlerCalls(level.passengersDropController), std::vector<std::string>{"DoorOpen"});
}

TEST(GameplayController, IndicatorButtons) {
    using I = IndicatorState;
    struct Case {
        I from;
        bool right;
        I to;
    };
    // Pressing the side that is already on switches it off; from Off, the other side or All the
    // pressed side takes over. All does not go to Off.
    const Case cases[] = {{I::Off, true, I::Right}, {I::Right, true, I::Off}, {I::Left, true, I::Right},
                          {I::All, true, I::Right}, {I::Off, false, I::Left}, {I::Left, false, I::Off},
                          {I::Right, false, I::Left}, {I::All, false, I::Left}};
    Scene s;
    for (const auto& c : cases) {
        s.car().indicator = c.from;
        if (c.right) s.hub->RightIndicatorButtonPressed();
        else s.hub->LeftIndicatorButtonPressed();
        EXPECT_EQ(s.car().indicator, c.to) << static_cast<int>(c.from) << (c.right ? " right" : " left");
    }
    // Right, left, left: off.
    s.car().indicator = I::Off;
    s.hub->RightIndicatorButtonPressed();
    s.hub->LeftIndicatorButtonPressed();
    s.hub->LeftIndicatorButtonPressed();
    EXPECT_EQ(s.car().indicator, I::Off);
}

TEST(GameplayController, HeadlightAndEngineButtons) {
    Scene s;
    auto& icons = s.Make("HeadLights").AddComponent<Image>();
    s.hub->HeadLights = &icons;
    s.hub->HeadLightsOn = AssetRef<Sprite>{"on", nullptr};
    s.hub->HeadLightsOFF = AssetRef<Sprite>{"off", nullptr};
    s.hub->HeadLightsButtonPressed();
    EXPECT_TRUE(s.car().highBeam);
    // The icon shows what the next press will do: off while the beam is on.
    EXPECT_EQ(icons.sprite.name, "off");
    s.hub->HeadLightsButtonPressed();
    EXPECT_FALSE(s.car().highBeam);
    EXPECT_EQ(icons.sprite.name, "on");
}

TEST(GameplayController, TheEngineKeyStartsAndStopsTheBusAndLeavesTheControls) {
    Scene s;
    auto& engineIcon = s.Make("Engine").AddComponent<Image>();
    s.hub->Engine = &engineIcon;
    s.hub->EngineON = AssetRef<Sprite>{"engine-on", nullptr};
    s.hub->EngineOFF = AssetRef<Sprite>{"engine-off", nullptr};
    GameObject& hint = s.Make("EngineHint", false);
    s.hub->EngineHint = &hint;
    // A child switched off on its own, so showing the parent is not enough: entering the bus must
    // switch the child on too.
    GameObject& pedals = s.engine->world().Create("Pedals", &s.hub->Vehicle_Controls->transform());
    pedals.SetActive(false);
    s.EnterBus();
    s.Run(0.2f);
    ASSERT_FALSE(s.hub->isEngineRunning()) << "seated with the engine off";
    EXPECT_TRUE(pedals.activeSelf()) << "the controls are there before the engine runs";
    EXPECT_TRUE(s.hub->_MiniMap->activeSelf());
    // As with the lights, the icon offers the next action, so a stopped engine shows engine-on.
    EXPECT_EQ(engineIcon.sprite.name, "engine-on");

    // The throttle alone does not start it; it tells the player how, unless
    // the tutorial's own engine step is saying it already.
    GameObject& tutorialStep = s.Make("TutorialEngineStep");
    s.hub->TutorialEngineStep = &tutorialStep;
    s.car().controls.throttle = 1.0f;
    s.Run(1.0f);
    EXPECT_FALSE(hint.activeSelf()) << "one hint at a time";
    tutorialStep.SetActive(false);
    s.Run(0.2f);
    EXPECT_FALSE(s.car().engineRunning);
    EXPECT_LT(s.car().absoluteSpeedKmh(), 0.5f);
    EXPECT_TRUE(hint.activeSelf());

    s.hub->StartOrKillEngineButtonPressed();
    EXPECT_TRUE(s.car().engineRunning);
    EXPECT_TRUE(s.hub->isEngineRunning());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(engineIcon.sprite.name, "engine-off");
    EXPECT_EQ(engineIcon.color, s.hub->EngineRunningColor);
    // Puts the time scale back to 1; at the objective's 0.00001 the three seconds below would
    // hardly move the bus.
    s.hub->Ok_Objective();  // the level's objective opened meanwhile
    s.Run(3.0f);
    ASSERT_GE(s.car().speedKmh(), 4.0f);
    EXPECT_FALSE(engineIcon.gameObject().activeSelf()) << "switched only while almost standing";

    s.car().controls = {};
    s.hub->StartOrKillEngineButtonPressed();
    EXPECT_FALSE(s.car().engineRunning);
    EXPECT_EQ(engineIcon.color, s.hub->EngineStoppedColor);
    EXPECT_TRUE(pedals.activeSelf());
    EXPECT_TRUE(s.hub->_MiniMap->activeSelf());
}

TEST(GameplayController, CameraButtonSwapsCockpitAndChaseCamera) {
    Scene s;
    GameObject& cockpit = *s.hub->currentVehicle->GetComponent<EnterExitVehicle>()->cockpitCamera;
    s.hub->ChangeCameraButtonPressed();
    EXPECT_TRUE(cockpit.activeSelf());
    EXPECT_FALSE(s.mainCam->activeSelf());
    s.hub->ChangeCameraButtonPressed();
    EXPECT_FALSE(cockpit.activeSelf());
    EXPECT_TRUE(s.mainCam->activeSelf());
}

TEST(GameplayController, MoodIconThresholds) {
    Scene s;
    auto& slider = s.Make("Mood").AddComponent<Slider>();
    slider.maxValue = 100.0f;
    auto& icon = s.Make("MoodIcon").AddComponent<Image>();
    s.hub->MoodSwings = &slider;
    s.hub->MoodIcon = &icon;
    s.hub->HappyMood = AssetRef<Sprite>{"happy", nullptr};
    s.hub->SeriousMood = AssetRef<Sprite>{"serious", nullptr};
    s.hub->AngryMood = AssetRef<Sprite>{"angry", nullptr};
    // Both limits are strict: happy needs more than 70, serious lies between 40 and 70 with
    // neither end included, and the rest is angry. So 70.0 matches neither band and shows angry.
    const std::pair<float, const char*> cases[] = {
        {70.01f, "happy"}, {70.0f, "angry"}, {69.9f, "serious"}, {40.01f, "serious"}, {40.0f, "angry"}, {0.0f, "angry"}};
    for (auto [value, name] : cases) {
        slider.SetValueWithoutNotify(value);
        s.hub->CheckMoodSwings();
        EXPECT_EQ(icon.sprite.name, name) << value;
    }
}

TEST(GameplayController, DismissedWarningsAreGoneForTheScene) {
    Scene s;
    s.hub->FuelWarningObj = &s.Make("FuelWarning", false);
    s.hub->Ok_FuelClick();
    // The dismissed object is gone by the next frame, after which the reference reads as empty.
    s.engine->Tick(kFrame);
    EXPECT_FALSE(s.hub->FuelWarningObj);
    s.hub->Ok_FuelClick();  // nothing left to dismiss
}

TEST(GameplayController, TimesUpShowsTheScreenAndCrawls) {
    Scene s;
    s.hub->TimesUpScreen = &s.Make("TimesUp", false);
    s.hub->gameObject().SendMessage("TimesUp");
    EXPECT_TRUE(s.hub->TimesUpScreen->activeSelf());
    EXPECT_FLOAT_EQ(s.engine->clock().timeScale(), 0.01f);
}

TEST(GameplayController, APaidTripOpensTheCompleteScreenAndNextGoesOnInTheScene) {
    Scene s;
    GameObject& screensObject = s.Make("Screens");
    auto& screens = screensObject.AddComponent<GameplayScreensHandler>();
    screens.GCScreen = &s.Make("Complete");
    auto& result = s.Make("Result").AddComponent<Text>();
    screens.TripResult = &result;
    s.hub->gpScreensHandler = &screensObject;
    auto& info = s.Make("Info").AddComponent<InfoDisplay>();
    s.hub->info = &info;
    s.engine->Tick(kFrame);
    info.XpValue = 250;
    // 90 seconds' worth of timer units, which the result shows as 01:30.
    s.timer->CurrentTime = 90.0f * Timer::kUnitsPerSecond;
    s.hub->Levels[1].CashReward = 300;
    // Two open levels are indices 0 and 1, and the scene plays level 1, the highest open one.
    // Completing it therefore opens a third.
    Progress::SetUnlockedLevelsCount(2);

    // The trip ended with a reverse into the drop-off.
    s.car().controls.gear = -1;
    // The gear in controls is the request; the car takes it over while time runs, so gear() is
    // read after a few frames.
    s.Run(0.1f);
    ASSERT_EQ(s.car().gear(), -1);

    s.hub->LevelComplete();
    EXPECT_TRUE(screens.GCScreen->activeSelf());
    for (const char* part : {"Reward: 300 coins", "XP: 250", "Time left: 01:30"})
        EXPECT_NE(result.text.find(part), std::string::npos) << result.text;
    EXPECT_EQ(Progress::UnlockedLevelsCount(), 3) << "the highest open level was completed";
    EXPECT_FLOAT_EQ(s.engine->clock().timeScale(), 0.01f);

    s.hub->NextButtonPressed();
    EXPECT_FALSE(screens.GCScreen->activeSelf());
    EXPECT_EQ(Progress::SelectedLevel(), 2);
    EXPECT_EQ(s.hub->SelectedLevel, 2);
    EXPECT_TRUE(s.hub->Levels[2].LevelItem->activeSelf());
    EXPECT_FLOAT_EQ(s.engine->clock().timeScale(), 1.0f);
    EXPECT_EQ(s.engine->prefs().GetString("VELMSceneToLoadName"), "") << "no reload: the bus stays where it is";
    s.Run(0.1f);
    EXPECT_EQ(s.car().gear(), 1) << "the next level starts in drive";
}

TEST(GameplayController, ResetCarLiftsTheBusJustAboveTheLastCheckpointUpright) {
    Scene s;
    // The quaternion is given w first, so this is no rotation: facing +z. The bus was spawned at
    // yaw 90, facing +x, so the reset has to turn it.
    s.hub->RecordRoadPosition({5.0f, 0.0f, 20.0f}, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    s.hub->ResetCar();
    // Read before a tick, while the pose is the one just set: the recorded height 0 plus a lift of
    // 0.3 m.
    const Vec3 p = s.hub->currentVehicle->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.3f, 0.01f) << "settles on its springs, no drop";
    EXPECT_NEAR(p.z, 20.0f, 0.01f);
    EXPECT_NEAR(glm::dot(s.hub->currentVehicle->transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace busline::test
