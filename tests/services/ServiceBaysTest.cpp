/*
 * Sets a complete scene round one service bay and plays visits through the engine: the bus enters
 * the trigger, the bay decides on admission, counts down, takes hold of the bus, does its work and
 * lets go. Each test builds a new `Bay` of the kind it needs, moves the bus in and out by pose,
 * and times the phases in engine seconds by waiting for visible effects such as the hidden canvas
 * or a changed wallet. The wallet is reached through static calls, not through the scene, so tests
 * that depend on money set it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agents/AgentsTypes.h"
#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"
#include "anim/AnimTypes.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "avatar/TyreSpin.h"
#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/World.h"
#include "frame/CoinsController.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayTypes.h"
#include "menus/SelectionMenuController.h"
#include "passengers/CharacterWalk.h"
#include "passengers/MoodController.h"
#include "passengers/PassengersTypes.h"
#include "services/DamageController.h"
#include "services/FuelConsumption.h"
#include "services/ServicesTypes.h"
#include "services/TirednessController.h"
#include "services/VehicleFuelFilling.h"
#include "services/VehicleMaintenance.h"
#include "services/VehicleWashService.h"
#include "sky/Sky.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiTypes.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/VehicleCameraSettings.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kInBay{0, 0, 0};
// The bus is 10 m long, so here its near end is at z 55, far outside the trigger, which ends at z
// 8.
const Vec3 kAway{0, 0, 60};
const std::string kCash = "You dont have enough cash. Pick and Drop Passengers to earn cash.";

enum class Kind { Fuel, Garage, Wash, Rest };

// A hub with its gauges (0..100), message panel, indicator, black-out and
// wallet; a kinematic bus carrying tank, condition and mood; walkable ground;
// and one bay of the kind asked for, its trigger round the origin, its staff
// a few metres off.
class Bay {
public:
    // The order of the builders matters: the bus is handed to the hub as its current vehicle, and
    // the bay is given the hub. Six frames then let everything start before a test changes a
    // value.
    explicit Bay(Kind kind) : kind_(kind) {
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterUiTypes(engine->types());
        RegisterBodiesTypes(engine->types());
        RegisterAgentsTypes(engine->types());
        RegisterAnimTypes(engine->types());
        RegisterGameplayTypes(engine->types());
        RegisterPassengersTypes(engine->types());
        RegisterServicesTypes(engine->types());
        BuildHub();
        BuildBus();
        BuildBay();
        Run(0.1f);
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Tick(kFrame);
    }
    // Gives the engine seconds until the condition holds, or -1 if the limit passes first. The
    // condition is tested before each frame, so one that is already true gives 0; a check for more
    // than 0 therefore also shows that something had to happen first. Calls made one after another
    // measure consecutive phases, each from where the last one ended.
    template <class Pred>
    float SecondsUntil(Pred pred, float limit) {
        const double start = engine->clock().time();
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !pred(); ++i) engine->Tick(kFrame);
        return pred() ? static_cast<float>(engine->clock().time() - start) : -1.0f;
    }
    // Two frames let the bay receive the entry or exit before a test looks. The quaternion takes w
    // first, so this is no rotation.
    void MoveBus(const Vec3& at) {
        bus->GetComponent<Rigidbody>()->SetPose(at, Quat{1, 0, 0, 0});
        Run(2 * kFrame);
    }
    // A bay that has taken the bus hides the gameplay canvas, so the canvas tells when the
    // countdown ends and when the bus is let go.
    bool held() const { return !canvas->activeSelf(); }
    // Both halves are needed: a text on a hidden panel is no message.
    bool alerted(const std::string& text) const { return alert->activeSelf() && warningText->text == text; }
    // Has to agree with the prices BuildBay hands to the components; the rest bay is given none.
    float price() const {
        switch (kind_) {
            case Kind::Fuel: return 100;
            case Kind::Garage: return 150;
            case Kind::Wash: return 80;
            case Kind::Rest: break;
        }
        return 0;
    }
    // The gauge whose level decides admission: fuel at the station, damage in the garage and the
    // wash. The rest bay also gets the damage gauge here, though a visit there needs no low gauge.
    Slider* gauge() const { return kind_ == Kind::Fuel ? fuel : damage; }
    int Line(const std::string& fragment) const { return engine->log().Find(fragment); }

    std::unique_ptr<Engine> engine;
    GameplayController* hub = nullptr;
    GameObject *bus = nullptr, *canvas = nullptr, *alert = nullptr, *parking = nullptr, *blackOut = nullptr, *markings = nullptr;
    GameObject *bar = nullptr, *machine = nullptr;
    Text* warningText = nullptr;
    Slider *fuel = nullptr, *damage = nullptr, *mood = nullptr;
    ServiceBay* bay = nullptr;
    std::vector<CharacterWalk*> staff;
    std::vector<GameObject*> brushes;
    Sky* sky = nullptr;
    Transform* pose = nullptr;

private:
    Slider* Gauge(const std::string& name) {
        auto& slider = engine->world().Create(name).AddComponent<Slider>();
        slider.minValue = 0.0f;
        slider.maxValue = 100.0f;
        slider.setValue(100.0f);
        return &slider;
    }
    void BuildHub() {
        World& world = engine->world();
        GameObject& ground = world.Create("Ground");
        auto& walkable = ground.AddComponent<NavMeshSurface>();
        // The walkable top lies at -0.1 + 0.1 = 0, level with the spots the staff use; the solid
        // floor's top is another 0.1 lower.
        walkable.size = {60, 0.2f, 60};
        walkable.center = {0, -0.1f, 0};
        // Solid too: the bus stands on it once the bay lets go of it.
        auto& floor = ground.AddComponent<BoxCollider>();
        floor.size = walkable.size;
        floor.center = walkable.center - Vec3(0, 0.1f, 0);  // clear of the held bus: no knock
        floor.setEnabled(false);
        floor.setEnabled(true);
        parking = &world.Create("Parking");
        parking->AddComponent<Image>();
        canvas = &world.Create("GameplayCanvas");
        alert = &world.Create("AlertDialog");
        alert->SetActive(false);
        warningText = &world.Create("WarningText").AddComponent<Text>();
        blackOut = &world.Create("BlackOut");
        blackOut->SetActive(false);
        GameObject& cam = world.Create("MainCam");
        cam.AddComponent<ChaseCamera>();
        GameObject& hubObject = world.Create("Hub");
        hubObject.AddComponent<CoinsController>();
        hub = &hubObject.AddComponent<GameplayController>();
        hub->Parking = parking;
        hub->GameplayCanvas = canvas;
        hub->AlertDialog = alert;
        hub->WarningText = warningText;
        hub->BlackOut = blackOut;
        hub->MainCam = &cam;
        // One slider serves as both the hub's gauge and the test's handle, so a level set by a
        // test is the one the hub holds.
        hub->Fuel = fuel = Gauge("Fuel");
        hub->Damage = damage = Gauge("Damage");
        hub->MoodSwings = mood = Gauge("MoodSwings");
        hub->coins = hubObject.GetComponent<CoinsController>();
        GameObject& skyObject = world.Create("Sky");
        sky = &skyObject.AddComponent<Sky>();
        world.Create("Environment").AddComponent<SelectionMenuController>().skyManager = sky;
    }
    void BuildBus() {
        World& world = engine->world();
        bus = &world.Create("Bus");
        bus->setTag("Player");
        bus->transform().setPosition(kAway);
        auto& box = bus->AddComponent<BoxCollider>();
        box.size = {2.5f, 2.0f, 10.0f};
        box.center = {0, 1, 0};
        box.setEnabled(false);
        box.setEnabled(true);
        bus->AddComponent<Rigidbody>().setKinematic(true);
        auto& framing = bus->AddComponent<VehicleCameraSettings>();
        // Differs from the 18 given to the bay, so the camera distance alone tells whose view is
        // in use.
        framing.distance = 12.0f;
        framing.height = 4.0f;
        bus->AddComponent<FuelConsumption>();
        bus->AddComponent<DamageController>().maxValue = 100.0f;
        bus->AddComponent<MoodController>();
        hub->currentVehicle = bus;
    }
    GameObject& Spot(const std::string& name, const Vec3& at) {
        GameObject& o = engine->world().Create(name);
        o.transform().setPosition(at);
        return o;
    }
    GameObject& Worker(const std::string& name, const Vec3& at, const std::string& controller) {
        GameObject& o = Spot(name, at);
        o.AddComponent<NavMeshAgent>().radius = 0.3f;
        o.AddComponent<Animator>().SetController({controller, AnimatorController::LoadAsset(engine->assets(), controller)});
        auto& walk = o.AddComponent<CharacterWalk>();
        // Sets how long the walks take: the 8 m in a straight line from the attendant's stand to
        // the filler need just under 6 s.
        walk.speed = 1.4f;
        staff.push_back(&walk);
        return o;
    }
    void BuildBay() {
        World& world = engine->world();
        markings = &world.Create("Markings");
        bar = &world.Create("Bar");
        bar->SetActive(false);
        bar->AddComponent<Slider>();
        // Almost 0.6 m from the spot where the tests put the bus, so a bus that was not snapped
        // into place is noticed.
        pose = &Spot("Pose", {0.3f, 0, -0.5f}).transform();
        GameObject& object = world.Create("Bay");
        object.transform().setPosition({0, 1.5f, 0});
        auto& trigger = object.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        // With its centre at y 1.5 the box covers y 0 to 3, x -2 to 2 and z -8 to 8; the staff
        // stand at x 6, outside it.
        trigger.size = {4, 3, 16};
        trigger.setEnabled(false);  // re-added with the size above
        trigger.setEnabled(true);
        switch (kind_) {
            case Kind::Fuel: {
                auto& b = object.AddComponent<VehicleFuelFilling>();
                b.FuelPrice = 100;
                b.FuelBar = bar;
                b.Worker = &Worker("Attendant", {6, 0, 4}, "FuelAttendant");
                b.WorkerStandingPos = &Spot("Stand", {6, 0, 4}).transform();
                b.WorkerFillingPos = &Spot("Filler", {2.2f, 0, -3}).transform();
                bay = &b;
                break;
            }
            case Kind::Garage: {
                auto& b = object.AddComponent<VehicleMaintenance>();
                b.WorkShopPrice = 150;
                b.DamageBar = bar;
                for (int k = 0; k < 2; ++k) {
                    // Mechanic 0 walks from z 6 to z 4 and mechanic 1 from z -10 to z -4, so their
                    // walks differ in length. The three lists belong together by index.
                    const float z = k == 0 ? 4.0f : -4.0f;
                    b.Workers.emplace_back(&Worker("Mechanic " + std::to_string(k), {6, 0, z * (1.5f + k)}, "Mechanic"));
                    b.WokersStandingPosition.emplace_back(&Spot("Stand " + std::to_string(k), {6, 0, z * (1.5f + k)}).transform());
                    b.WorkersRepairingPositions.emplace_back(&Spot("Work " + std::to_string(k), {2.2f, 0, z}).transform());
                }
                bay = &b;
                break;
            }
            case Kind::Wash: {
                auto& b = object.AddComponent<VehicleWashService>();
                b.WashPrice = 80;
                b.MaintenanceBar = bar;
                machine = &world.Create("Machine");
                for (const char* side : {"Left", "Right"}) {
                    GameObject& brush = world.Create(std::string("Brush ") + side, &machine->transform());
                    brush.AddComponent<TyreSpin>().y = 1.0f;
                    brushes.push_back(&brush);
                    b.Brush.emplace_back(&brush);
                }
                b.WashParticles = machine;
                b.LeftBrush = brushes[0];
                b.RightBrush = brushes[1];
                bay = &b;
                break;
            }
            case Kind::Rest: bay = &object.AddComponent<TirednessController>(); break;
        }
        // Settings common to the four kinds, written through the base pointer and in place before
        // the constructor runs its first frames.
        bay->gpController = hub;
        bay->parkingComponents = markings;
        bay->VehicleStopPosition.emplace_back(pose);
        bay->CameraDistance = 18.0f;
        bay->CameraHeight = 8.0f;
    }

    Kind kind_;
};

const char* NoNeed(Kind kind) {
    switch (kind) {
        case Kind::Fuel: return "Already Full";
        case Kind::Garage: return "No service or maintenance is required.";
        default: return "No service is required.";
    }
}

TEST(ServiceBays, AdmissionAsksForTheMoneyFirstThenForANeed) {
    // With a price of 100, one short means 99 coins, and the exact price is enough. The case with
    // 95 on the gauge fails both tests and must name the money, which fixes their order. A need
    // begins strictly below 90: at 90 the bus is turned away, at 89.9 it is let in.
    struct Case {
        int coinsBelowPrice;
        float gauge;
        bool admitted;
        bool cashMessage;
    };
    for (Kind kind : {Kind::Fuel, Kind::Garage, Kind::Wash}) {
        for (const Case& c : {Case{1, 50.0f, false, true}, Case{0, 50.0f, true, false}, Case{1, 95.0f, false, true},
                              Case{0, 90.0f, false, false}, Case{0, 89.9f, true, false}}) {
            Bay b(kind);
            Progress::SetTotalCoins(static_cast<int>(b.price()) - c.coinsBelowPrice);
            b.gauge()->setValue(c.gauge);
            b.MoveBus(kInBay);
            const std::string where = std::to_string(static_cast<int>(kind)) + ": " + std::to_string(c.coinsBelowPrice) + " short, gauge " +
                                      std::to_string(c.gauge);
            EXPECT_EQ(b.bay->timing(), c.admitted) << where;
            EXPECT_TRUE(b.bar->activeSelf()) << "the bay's own gauge shows either way; " << where;
            if (!c.admitted) {
                EXPECT_TRUE(b.alerted(c.cashMessage ? kCash : NoNeed(kind))) << where << ": " << b.warningText->text;
            }
            EXPECT_EQ(b.parking->activeSelf(), c.admitted) << where;
            b.MoveBus(kAway);
            EXPECT_FALSE(b.alert->activeSelf()) << "leaving hides the message; " << where;
            EXPECT_FALSE(b.bar->activeSelf()) << where;
        }
    }
}

TEST(ServiceBays, LeavingDuringTheCountdownStartsItAgainFromZero) {
    struct Case {
        Kind kind;
        // The station's count grows by 0.35 a second and so takes about 2.86 s; the other three
        // take 5 s.
        float parkSeconds;
    };
    for (const Case& c : {Case{Kind::Fuel, 1.0f / 0.35f}, Case{Kind::Garage, 5.0f}, Case{Kind::Wash, 5.0f}, Case{Kind::Rest, 5.0f}}) {
        Bay b(c.kind);
        Progress::SetTotalCoins(1000);
        b.gauge()->setValue(50.0f);
        b.MoveBus(kInBay);
        // With the two frames inside MoveBus, this stops about 0.12 s before the count completes.
        // The fill is then about 0.96 at the station and 0.98 elsewhere.
        b.Run(c.parkSeconds - 0.15f);
        EXPECT_NEAR(b.bay->fill(), 1.0f, 0.06f);
        b.MoveBus(kAway);
        EXPECT_FALSE(b.bay->timing());
        EXPECT_FALSE(b.parking->activeSelf());
        EXPECT_FALSE(b.held()) << "nothing frozen";
        if (c.kind != Kind::Rest) {
            EXPECT_TRUE(b.markings->activeSelf()) << "markings back";
        }
        b.MoveBus(kInBay);
        // Had the count gone on from where it was, this would be about a tenth of a second, not
        // the full time. The two frames already spent in MoveBus are within the tolerance.
        const float parked = b.SecondsUntil([&] { return b.held(); }, 8.0f);
        EXPECT_NEAR(parked, c.parkSeconds, 0.1f) << static_cast<int>(c.kind);
    }
}

TEST(ServiceBays, TheFuelStationSendsItsAttendantChargesAndFillsToTheTop) {
    Bay b(Kind::Fuel);
    Progress::SetTotalCoins(100);
    auto* tank = b.bus->GetComponent<FuelConsumption>();
    // The tank and its gauge hold separate values, so both are lowered to the same level.
    tank->Fuel = 12.5f;
    b.fuel->setValue(12.5f);
    b.MoveBus(kInBay);
    ASSERT_GT(b.SecondsUntil([&] { return b.held(); }, 4.0f), 0.0f);
    EXPECT_NEAR(glm::distance(b.bus->transform().position(), b.pose->position()), 0.0f, 1e-3f) << "snapped to the bay pose";
    EXPECT_FLOAT_EQ(b.hub->MainCam->GetComponent<ChaseCamera>()->distance, 18.0f);
    EXPECT_FALSE(b.markings->activeSelf());
    CharacterWalk& attendant = *b.staff[0];
    const float walked = b.SecondsUntil([&] { return attendant.flagDone; }, 15.0f);
    ASSERT_GT(walked, 1.0f) << "walks to the filler on the navigation mesh";
    EXPECT_LT(glm::distance(attendant.transform().position(), Vec3(2.2f, 0, -3)), 0.8f);
    // This time runs from the attendant's arrival, not from parking; 8.5 s to the payment and 1.5
    // s more make ten seconds at the filler.
    const float paid = b.SecondsUntil([&] { return Progress::TotalCoins() == 0; }, 12.0f);
    const float filled = b.SecondsUntil([&] { return !b.held(); }, 5.0f);
    EXPECT_NEAR(paid, 8.5f, 0.1f);
    EXPECT_NEAR(filled, 1.5f, 0.1f) << "the tank is filled a second and a half after the payment";
    EXPECT_FLOAT_EQ(tank->Fuel, tank->maxValue);
    EXPECT_FLOAT_EQ(b.fuel->value(), 100.0f);
    EXPECT_FLOAT_EQ(b.hub->MainCam->GetComponent<ChaseCamera>()->distance, 12.0f) << "the bus's own view";
    b.Run(10.0f);
    EXPECT_LT(glm::distance(attendant.transform().position(), Vec3(6, 0, 4)), 0.8f) << "and walks back";
    EXPECT_FALSE(attendant.agent()->isActiveAndEnabled());

    // Standing on in the bay, or driving in again without leaving, serves nothing.
    Progress::SetTotalCoins(500);
    tank->Fuel = 20.0f;
    b.fuel->setValue(20.0f);
    b.Run(5.0f);
    EXPECT_FALSE(b.held());
    EXPECT_EQ(Progress::TotalCoins(), 500);
    b.MoveBus(kAway);
    b.MoveBus(kInBay);
    EXPECT_TRUE(b.bay->timing()) << "after leaving the bay serves again";
    EXPECT_LT(b.Line("Bay: filling"), b.Line("Bay: paid 100"));
    EXPECT_LT(b.Line("Bay: paid 100"), b.Line("Bay: tank full"));
}

TEST(ServiceBays, TheGarageRestartsOnASecondEntryAndRepairsOnceForBothMechanics) {
    Bay b(Kind::Garage);
    Progress::SetTotalCoins(400);
    b.damage->setValue(35.0f);
    b.MoveBus(kInBay);
    b.Run(4.0f);
    EXPECT_TRUE(b.markings->activeSelf()) << "the garage keeps its markings while counting";
    // Called directly while the bus is still inside, 4 s into the count; without a restart only
    // about 1 s would be left.
    b.bay->OnTriggerEnter(*b.bus->GetComponent<BoxCollider>());  // another of the bus's contacts
    EXPECT_NEAR(b.SecondsUntil([&] { return b.held(); }, 8.0f), 5.0f, 0.1f) << "counted from the last entry";
    const float repaired = b.SecondsUntil([&] { return !b.held(); }, 30.0f);
    EXPECT_GT(repaired, 10.0f) << "the mechanics walk first";
    EXPECT_FLOAT_EQ(b.damage->value(), 100.0f);
    // One charge leaves 400 - 150 = 250; a charge for each mechanic would leave 100.
    EXPECT_EQ(Progress::TotalCoins(), 250) << "one visit, one payment";
    for (CharacterWalk* mechanic : b.staff) EXPECT_TRUE(mechanic->flagDone || !mechanic->agent()->isActiveAndEnabled());
    // Searches on from behind the first payment line; -1 means there is no second.
    EXPECT_EQ(b.engine->log().Find("Bay: paid 150", b.Line("Bay: paid 150") + 1), -1);
}

TEST(ServiceBays, TheWashRunsItsMachineThenRestoresTheConditionAndTheBrushAngles) {
    Bay b(Kind::Wash);
    Progress::SetTotalCoins(80);
    b.damage->setValue(60.0f);
    // BuildBay leaves the machine active, so it is the bay that has switched it off by now.
    EXPECT_FALSE(b.machine->activeSelf()) << "still until a bus is washed";
    b.MoveBus(kInBay);
    ASSERT_GT(b.SecondsUntil([&] { return b.held(); }, 6.0f), 0.0f);
    EXPECT_TRUE(b.machine->activeSelf());
    EXPECT_TRUE(b.blackOut->activeSelf());
    EXPECT_TRUE(b.brushes[0]->GetComponent<TyreSpin>()->enabled());
    // The payment comes twelve seconds after the bus is held, and three more pass before it is let
    // go.
    EXPECT_NEAR(b.SecondsUntil([&] { return Progress::TotalCoins() == 0; }, 14.0f), 12.0f, 0.1f);
    EXPECT_NEAR(b.SecondsUntil([&] { return !b.held(); }, 5.0f), 3.0f, 0.1f);
    EXPECT_FLOAT_EQ(b.damage->value(), 100.0f);
    EXPECT_FALSE(b.machine->activeSelf());
    EXPECT_FALSE(b.brushes[0]->GetComponent<TyreSpin>()->enabled());
    // Fixed, mirrored angles, whatever angle the spinning had reached.
    EXPECT_NEAR(b.brushes[0]->transform().localEulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(b.brushes[1]->transform().localEulerAngles().y, -45.0f, 0.01f);
}

TEST(ServiceBays, TheRestRunsTheClockThroughTheNightToNoonAndRefillsTheMood) {
    // Each run ends between 12 and 13 o'clock: from 14.5 noon is 21.5 hours on, from 23.5 it is
    // 12.5, and from 12.5 it is 23.5. The last case starts inside the final hour and still has to
    // go round through midnight. The seconds count from the moment the bus is held, after the 5 s
    // countdown.
    struct Case {
        float startHour;
        float seconds;  // of clock after parking
    };
    for (const Case& c : {Case{14.5f, 17.0f}, Case{23.5f, 10.0f}, Case{12.5f, 18.8f}}) {
        Bay b(Kind::Rest);
        b.sky->timeOfDay = c.startHour;
        b.mood->setValue(100.0f);  // a full gauge rests all the same
        b.MoveBus(kInBay);
        ASSERT_GT(b.SecondsUntil([&] { return b.held(); }, 6.0f), 0.0f);
        EXPECT_TRUE(b.blackOut->activeSelf());
        auto* mood = b.bus->GetComponent<MoodController>();
        // Lowered in both places only once the bus is held, so the refill has something to raise.
        mood->MoodSwings = 30.0f;
        b.mood->setValue(30.0f);
        const float rested = b.SecondsUntil([&] { return !b.held(); }, 40.0f);
        EXPECT_NEAR(rested, c.seconds, 0.5f) << "from " << c.startHour;
        EXPECT_GE(b.sky->timeOfDay, 12.0f);
        EXPECT_LE(b.sky->timeOfDay, 13.0f);
        EXPECT_FLOAT_EQ(b.mood->value(), mood->maxValue);
        EXPECT_FLOAT_EQ(mood->MoodSwings, mood->maxValue);
    }
}

}  // namespace
}  // namespace busline::test
