/*
 * Checks how knocks to the bus wear its condition gauge, cost XP, raise the maintenance warning
 * and fail the level. No physics contact is staged: the helpers move the bus by its transform,
 * tick the engine, then pass a hand-made collision to the damage and contact components. The
 * movement has to come first, because the outcome depends on how the bus itself was moving and not
 * just on the collision's relative velocity. The gauge shows the damage side, and the XP value
 * shows the contact side.
 */
#include <gtest/gtest.h>

#include "bodies/Collision.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/InfoDisplay.h"
#include "services/DamageController.h"
#include "services/ServicesTypes.h"
#include "services/VehicleCollisionDetection.h"
#include "ui/Slider.h"
#include "ui/UiTypes.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A hub with a full damage gauge (0..100) and warning panel, the trip
// display, the failed screen, and a bus that takes the knocks.
class DamageTest : public ::testing::Test {
protected:
    // Builds the whole scene by hand and wires the hub's references itself. It ends with the ticks
    // that take the bus past its settling time, since knocks during that time are forgiven and the
    // tests would see no damage.
    DamageTest() {
        RegisterUiTypes(engine.types());
        RegisterGameplayTypes(engine.types());
        RegisterServicesTypes(engine.types());
        gauge = &engine.world().Create("Damage").AddComponent<Slider>();
        gauge->minValue = 0.0f;
        gauge->maxValue = 100.0f;
        gauge->setValue(100.0f);
        warning = &engine.world().Create("MaintenanceWarning");
        warning->SetActive(false);
        failed = &engine.world().Create("GameFailScreen");
        engine.world().Create("Screens").AddComponent<GameplayScreensHandler>();
        info = &engine.world().Create("Info").AddComponent<InfoDisplay>();
        hub = &engine.world().Create("Hub").AddComponent<GameplayController>();
        hub->Damage = gauge;
        hub->MaintenanceWarningObj = warning;
        bus = &engine.world().Create("Bus");
        damage = &bus->AddComponent<DamageController>();
        contacts = &bus->AddComponent<VehicleCollisionDetection>();
        driver = &engine.world().Create("Driver");
        // Apart from its name, the tag is all that sets this object apart from the wall, so the
        // driver-on-foot case rests on it.
        driver->setTag("Player");
        wall = &engine.world().Create("Wall");
        ground = &engine.world().Create("Ground");
        // This tag marks the ground that ends the game on contact; the wall has none and costs
        // only damage and XP.
        ground->setTag("GroundCollider");
        Run(DamageController::kSettleSeconds + 0.1f);  // past the level start's settling
        // Set after the ticks above, so nothing that runs in them can change the starting value.
        info->XpValue = 100;
    }
    // Adding a half rounds to the nearest frame: 1.5 s gives 90 ticks, and a single kFrame gives
    // one tick even if the product comes out just under 1.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }
    // The bus rolls along +Z for a moment, turning at `turnDegPerSecond` about the vertical.
    void Roll(float speed, float seconds = kFrame, float turnDegPerSecond = 0.0f) {
        // The turn for one frame: 20 degrees per second comes to a third of a degree per tick. A
        // positive rate turns the nose from +Z towards +X.
        const Quat turn = glm::angleAxis(glm::radians(turnDegPerSecond) * kFrame, Vec3(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            // The fixture gives the bus no rigid body, so these steps are its only motion. At 5
            // m/s each is about 8 cm, always along the world's +Z even when the bus has turned.
            // Moving before the tick lets the components see the step in that frame.
            bus->transform().setPosition(bus->transform().position() + Vec3(0.0f, 0.0f, speed * kFrame));
            bus->transform().setRotation(turn * bus->transform().rotation());
            engine.Tick(kFrame);
        }
    }
    // The bus drives into `other` ahead of it at `speed`.
    void Hit(GameObject& other, float speed = 5.0f, Vec3 normal = {0.0f, 0.0f, -1.0f}) {
        // One frame of travel first, so that the bus is moving at the given speed when the contact
        // arrives.
        Roll(speed);
        Collision c;
        c.gameObject = &other;
        c.normal = normal;
        // Seen from the bus, whatever it meets approaches at the bus's own speed.
        c.relativeVelocity = Vec3(0.0f, 0.0f, -speed);
        damage->OnCollisionEnter(c);
        contacts->OnCollisionEnter(c);
    }
    // Only the contact component hears that the touch is over, which starts the wait before XP can
    // be lost again.
    void Leave(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        contacts->OnCollisionExit(c);
    }

    Engine engine{EngineConfig{.echoLog = false}};
    Slider* gauge = nullptr;
    GameObject *warning = nullptr, *failed = nullptr, *wall = nullptr, *ground = nullptr, *bus = nullptr, *driver = nullptr;
    InfoDisplay* info = nullptr;
    GameplayController* hub = nullptr;
    DamageController* damage = nullptr;
    VehicleCollisionDetection* contacts = nullptr;
};

TEST_F(DamageTest, ConditionAbsorbsKnocksUntilOneIsTooMuch) {
    struct Case {
        float before, damageValue, after;
        bool fails;
    };
    // A knock is taken off only if the gauge can cover it. From 10, a knock of 10 leaves 0 and the
    // level goes on, while 15 fails the level and leaves the gauge at 10. At 0, any further knock
    // fails.
    for (const Case& c : {Case{100.0f, 10.0f, 90.0f, false}, Case{10.0f, 10.0f, 0.0f, false}, Case{0.0f, 10.0f, 0.0f, true},
                          Case{10.0f, 15.0f, 10.0f, true}}) {
        // Hidden again for each case, so a failure shown by an earlier one is not counted twice.
        failed->SetActive(false);
        gauge->setValue(c.before);
        damage->DamageValue = c.damageValue;
        Hit(*wall);
        EXPECT_FLOAT_EQ(gauge->value(), c.after) << c.before << " - " << c.damageValue;
        EXPECT_EQ(failed->activeSelf(), c.fails) << c.before << " - " << c.damageValue;
    }
    EXPECT_TRUE(engine.log().Contains("your car has damaged"));
}

TEST_F(DamageTest, OnlyTheBusDrivingIntoSomethingWearsIt) {
    struct Case {
        const char* what;
        float busSpeed;
        Vec3 normal;
        bool driverOnFoot;
        bool counts;
        float turnDegPerSecond = 0.0f;  // about the vertical, while rolling
        Vec3 point{0.0f, 1.0f, 6.0f};   // where it touches, from the bus's middle
    };
    // What counts is how fast the touching point moves into the surface. At 20 degrees per second,
    // about 0.35 rad/s, a point 6 m behind the middle moves sideways at some 2.1 m/s, so the tail
    // can strike a post beside a bus driving straight ahead. The same swing away from a post costs
    // nothing, nor does a surface facing up. The limit lies between 0.8 and 1.5 m/s.
    const Case cases[] = {
        {"a wall at 18 km/h", 5.0f, {0.0f, 0.0f, -1.0f}, false, true},
        {"a lamp post brushed at 5 km/h", 1.5f, {0.0f, 0.0f, -1.0f}, false, true},
        {"a nudge at a creep", 0.8f, {0.0f, 0.0f, -1.0f}, false, false},
        {"a wall beside it, grazed", 5.0f, {1.0f, 0.0f, 0.0f}, false, false},
        {"the road under it", 5.0f, {0.0f, 1.0f, -0.2f}, false, false},
        {"a kerb's top under the tail in a turn", 6.0f, {0.0f, 1.0f, 0.0f}, false, false, 20.0f, {1.3f, 0.4f, -6.0f}},
        {"a post struck by the tail swinging out", 5.0f, {1.0f, 0.0f, 0.0f}, false, true, 20.0f, {-1.3f, 1.0f, -6.0f}},
        {"a post the tail swings away from", 5.0f, {-1.0f, 0.0f, 0.0f}, false, false, 20.0f, {1.3f, 1.0f, -6.0f}},
        {"the driver on foot", 5.0f, {0.0f, 0.0f, -1.0f}, true, false},
        {"something running into it while it stands", 0.0f, {0.0f, 0.0f, -1.0f}, false, false},
    };
    for (const Case& c : cases) {
        gauge->setValue(100.0f);
        info->XpValue = 100;
        // Earlier cases leave the bus slightly turned; squaring it up makes +Z straight ahead
        // again.
        bus->transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Run(2.0f);  // the XP penalty re-armed
        Collision hit;
        hit.gameObject = c.driverOnFoot ? driver : wall;
        hit.normal = c.normal;
        hit.relativeVelocity = Vec3(0.0f, 0.0f, -5.0f);  // the same closing speed every time
        // Turning towards +X swings the tail towards -X.
        Roll(c.busSpeed, kFrame, c.turnDegPerSecond);
        // Converted after the roll, so the point sits on the bus where it is now and not where it
        // was a frame ago.
        hit.point = bus->transform().TransformPoint(c.point);
        damage->OnCollisionEnter(hit);
        contacts->OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(gauge->value(), c.counts ? 90.0f : 100.0f) << c.what;
        EXPECT_EQ(info->XpValue, c.counts ? 90 : 100) << c.what;
        // Ends the contact, so the two seconds run at the start of the next case count as time
        // apart.
        contacts->OnCollisionExit(hit);
    }
}

TEST_F(DamageTest, PuttingTheBusSomewhereCostsNothingUntilItHasSettled) {
    // A reset lifts the bus onto the road: it lands, and may touch what stands there.
    bus->transform().setPosition(bus->transform().position() + Vec3(40.0f, 3.0f, 0.0f));
    // The 40 m jump within one frame must be read as being placed, not as enormous speed. Both
    // hits fall within the first frames after it, so even 8 m/s costs neither condition nor XP.
    Hit(*wall, 8.0f);
    Hit(*wall, 8.0f, {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(gauge->value(), 100.0f);
    EXPECT_EQ(info->XpValue, 100);
    // Rolls through the whole settling time, and the next hit adds a frame of its own, which puts
    // it just past the end.
    Roll(5.0f, DamageController::kSettleSeconds);
    Hit(*wall);
    EXPECT_FLOAT_EQ(gauge->value(), 90.0f) << "settled: a strike counts again";
}

TEST_F(DamageTest, TheMaintenanceWarningShowsBelowFortyAndOnceDismissedStaysAway) {
    // A knock takes 10 here, so 50 lands exactly on 40, which is not yet low enough, while 49.9
    // drops to 39.9 and shows the warning.
    gauge->setValue(50.0f);
    Hit(*wall);
    EXPECT_FALSE(warning->activeSelf()) << "exactly 40";
    gauge->setValue(49.9f);
    Hit(*wall);
    EXPECT_TRUE(warning->activeSelf());
    hub->Ok_MaintenanceClick();
    Run(0.1f);
    gauge->setValue(100.0f);
    // Eight knocks take the gauge from 100 to 20, crossing the limit on the seventh, so the
    // warning would have cause to return.
    for (int i = 0; i < 8; ++i) Hit(*wall);
    // Asks the hub's reference rather than the raw pointer, which may no longer be valid once the
    // warning is dismissed.
    EXPECT_FALSE(hub->MaintenanceWarningObj);
}

TEST_F(DamageTest, AContactCostsXpOnceUntilItHasBeenOverForASecondAndAHalf) {
    struct Case {
        float gapSeconds;
        int xpAfterTwoContacts;
    };
    // With 1 s between contacts only the first costs 10 XP, leaving 90; with 2 s both do, leaving
    // 80. The gap is timed from the end of the first contact.
    for (const Case& c : {Case{1.0f, 90}, Case{2.0f, 80}}) {
        info->XpValue = 100;
        Run(2.0f);  // re-armed from any earlier case
        Hit(*wall);
        Leave(*wall);
        Run(c.gapSeconds);
        Hit(*wall);
        Leave(*wall);
        EXPECT_EQ(info->XpValue, c.xpAfterTwoContacts) << c.gapSeconds << " s apart";
    }
    // Less than one penalty of 10, so the subtraction has to stop at zero.
    info->XpValue = 5;
    Run(2.0f);
    Hit(*wall);
    EXPECT_EQ(info->XpValue, 0) << "XP never goes negative";
}

TEST_F(DamageTest, GameOverGroundFailsTheLevelAfterAMomentEvenWhenDisarmed) {
    Hit(*wall);  // disarms the XP penalty
    // A value that neither the start nor the first penalty would leave, so reaching zero can only
    // come from the ground contact.
    info->XpValue = 70;
    Hit(*ground);
    EXPECT_EQ(info->XpValue, 0) << "zeroed without the contact penalty first";
    // Nothing shows after one second, but the screen is up by 1.3 s, so the failure is delayed by
    // an amount between the two.
    Run(1.0f);
    EXPECT_FALSE(failed->activeSelf());
    Run(0.3f);
    EXPECT_TRUE(failed->activeSelf());
}

}  // namespace
}  // namespace busline::test
