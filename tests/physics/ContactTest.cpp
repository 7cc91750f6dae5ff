/*
 * Checks the contact events that PhysicsWorld::Step returns: which collider pairs appear, in what
 * order, and whether they enter, stay or exit. The main suite is driven by a table: each case
 * builds a scene and names one pair to watch, the loop runs the timed actions and steps the world,
 * and the kinds seen are condensed into a short text and compared. Actions run before the step
 * with their number, so their effect belongs in that step's events. The separate tests at the end
 * cover several colliders on one body, removal while events are being read, sorting, and the data
 * of an impact.
 */
#include "PhysicsTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

namespace busline::test {
namespace {

using Action = std::function<void(PhysicsWorld&)>;

// A watched collider pair, how long to run and what to do before some steps.
struct PairScene {
    // The two ids may be given in either order, because FindPair sorts them.
    ColliderId a;
    ColliderId b;
    int steps = 120;
    // Step numbers count from 0, and an action numbered at or above steps would not run. The
    // builder has returned by then, so actions must capture handles by value.
    std::vector<std::pair<int, Action>> actions;
};

// build fills an empty world and returns what to watch in it. It runs once per test, before step
// 0.
struct ContactCase {
    const char* name;
    std::function<PairScene(PhysicsWorld&)> build;
    // Runs of one kind appear once. Steps without an event before the first or after the last
    // contact do not appear, while a gap between two contacts reads "None"; an empty text means
    // the pair was not reported.
    const char* expected;
    bool trigger;
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

// Events carry the lower collider id in a, so the wanted pair is put in that order first. The
// result points into the given vector and is valid only as long as that vector is, so callers must
// keep the events in a variable.
const ContactEvent* FindPair(const std::vector<ContactEvent>& events, ColliderId a, ColliderId b) {
    const auto [lo, hi] = std::minmax(a, b);
    for (const ContactEvent& e : events) {
        if (e.a == lo && e.b == hi) return &e;
    }
    return nullptr;
}

// The top face lies at y = 0, so a box of half extent 0.5 rests with its centre at y = 0.5.
Placed GroundBox(PhysicsWorld& world) { return AddBox(world, Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5)); }

Placed KinematicSphereAtOrigin(PhysicsWorld& world) {
    BodyDesc desc;
    desc.mass = 1.0f;
    desc.kinematic = true;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = SphereShape{0.5f};
    return Placed{body, world.AddCollider(body, sphere)};
}

Placed KinematicCapsuleAt(PhysicsWorld& world, const Vec3& position) {
    BodyDesc desc;
    desc.mass = 1.0f;
    desc.kinematic = true;
    desc.position = position;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc capsule;
    capsule.shape = CapsuleShape{0.3f, 1.8f};
    return Placed{body, world.AddCollider(body, capsule)};
}

// Moves a body `step` metres along X before every step from the first on.
std::vector<std::pair<int, Action>> WalkAlongX(BodyId body, Vec3 from, float step, int steps) {
    std::vector<std::pair<int, Action>> walk;
    for (int i = 0; i < steps; ++i) {
        // The position is computed from the start and not added up, so rounding does not build up:
        // with a step of 0.1, i = 40 is 4 m from the start. Capturing by value keeps body, from,
        // step and i usable after this function returns.
        walk.emplace_back(i, [=](PhysicsWorld& pw) { pw.SetPosition(body, from + Vec3(step * i, 0, 0)); });
    }
    return walk;
}

// A box resting on the ground long enough to fall asleep before step 300.
Placed SleepingBox(PhysicsWorld& world) {
    GroundBox(world);
    return AddBox(world, Vec3(0, 0.5f, 0), Vec3(0.5f), Solid{10});
}

// Hands the two placements back through references so that a case can capture them in its actions.
// The sphere of radius 0.5 lies wholly inside the trigger of half extent 2, so the pair touches
// from step 0 until an action changes something.
PairScene SphereInsideStaticTrigger(PhysicsWorld& world, Placed& trigger, Placed& sphere) {
    trigger = AddBox(world, Vec3(0), Vec3(2), Solid{0, true});
    sphere = KinematicSphereAtOrigin(world);
    return PairScene{trigger.collider, sphere.collider, 60, {}};
}

const ContactCase kCases[] = {
    {"SphereFallsThroughStaticTrigger",
     [](PhysicsWorld& w) {
         // The trigger spans y = 4 to 6. The sphere first touches it with its centre at 6.5 and
         // leaves it at 3.5, about 0.85 s and 1.15 s into the fall, both well inside the two
         // seconds run.
         const Placed trigger = AddBox(w, Vec3(0, 5, 0), Vec3(2, 1, 2), Solid{0, true});
         const Placed sphere = AddSphere(w, Vec3(0, 10, 0), 0.5f, Solid{1});
         return PairScene{trigger.collider, sphere.collider, 120, {}};
     },
     "Enter Stay Exit", true},
    {"BoxLandsThenIsLiftedOff",
     [](PhysicsWorld& w) {
         const Placed ground = GroundBox(w);
         const Placed box = AddBox(w, Vec3(0, 0.6f, 0), Vec3(0.5f), Solid{10});
         // The box has only 0.1 m to fall, so it has long landed by step 60. The 30 steps after
         // the lift to y = 6 are too few to fall back, which would add a second Enter.
         return PairScene{ground.collider, box.collider, 90,
                          {{60, [box](PhysicsWorld& pw) { pw.SetPosition(box.body, Vec3(0, 6, 0)); }}}};
     },
     "Enter Stay Exit", false},
    {"RestingBoxFallsAsleepAndKeepsTouching",
     [](PhysicsWorld& w) {
         const Placed ground = GroundBox(w);
         const Placed box = AddBox(w, Vec3(0, 0.6f, 0), Vec3(0.5f), Solid{10});
         // 400 steps go on well past the point of falling asleep. A sleeping pair must still be
         // reported as Stay in every step, or a gap would show in the summary.
         return PairScene{ground.collider, box.collider, 400, {}};
     },
     "Enter Stay", false},
    {"StaticGroundMovedFromUnderSleepingBox",
     [](PhysicsWorld& w) {
         const Placed ground = GroundBox(w);
         const Placed box = AddBox(w, Vec3(0, 0.6f, 0), Vec3(0.5f), Solid{10});
         // The ground now spans x = 45 to 55, far from the box. Since the box sleeps, the Exit
         // must come from the static body's move.
         return PairScene{ground.collider, box.collider, 330,
                          {{300, [ground](PhysicsWorld& pw) { pw.SetPosition(ground.body, Vec3(50, 0, 0)); }}}};
     },
     "Enter Stay Exit", false},
    {"TriggerDisabledWhileBodyInside",
     [](PhysicsWorld& w) {
         Placed trigger, sphere;
         PairScene scene = SphereInsideStaticTrigger(w, trigger, sphere);
         scene.actions = {{30, [trigger](PhysicsWorld& pw) { pw.SetColliderEnabled(trigger.collider, false); }}};
         return scene;
     },
     "Enter Stay Exit", true},
    {"TriggerDisabledThenEnabledAgain",
     [](PhysicsWorld& w) {
         Placed trigger, sphere;
         PairScene scene = SphereInsideStaticTrigger(w, trigger, sphere);
         // Step 30 gives Exit, steps 31 to 44 give no event, and step 45 gives a fresh Enter. The
         // pair must not resume with Stay.
         scene.actions = {{30, [trigger](PhysicsWorld& pw) { pw.SetColliderEnabled(trigger.collider, false); }},
                          {45, [trigger](PhysicsWorld& pw) { pw.SetColliderEnabled(trigger.collider, true); }}};
         return scene;
     },
     "Enter Stay Exit None Enter Stay", true},
    {"ColliderRemovedInsideTrigger",
     [](PhysicsWorld& w) {
         Placed trigger, sphere;
         PairScene scene = SphereInsideStaticTrigger(w, trigger, sphere);
         // The Exit must still carry the id of the removed collider, since FindPair looks the pair
         // up by id.
         scene.actions = {{30, [sphere](PhysicsWorld& pw) { pw.RemoveCollider(sphere.collider); }}};
         return scene;
     },
     "Enter Stay Exit", true},
    {"BodyRemovedInsideTrigger",
     [](PhysicsWorld& w) {
         Placed trigger, sphere;
         PairScene scene = SphereInsideStaticTrigger(w, trigger, sphere);
         scene.actions = {{30, [sphere](PhysicsWorld& pw) { pw.RemoveBody(sphere.body); }}};
         return scene;
     },
     "Enter Stay Exit", true},
    {"TriggerRidingFallingBodyCrossesStaticBox",
     [](PhysicsWorld& w) {
         const Placed box = AddBox(w, Vec3(0, 5, 0), Vec3(2, 0.5f, 2));
         // Here the trigger is on the moving body and the static box is solid, the reverse of the
         // first case. The rider is not stopped and comes out below the box.
         const Placed rider = AddSphere(w, Vec3(0, 10, 0), 0.5f, Solid{1, true});
         return PairScene{box.collider, rider.collider, 120, {}};
     },
     "Enter Stay Exit", true},
    {"LayersThatDoNotCollideNeverTouch",
     [](PhysicsWorld& w) {
         w.SetLayersCollide(1, 2, false);
         // The last value in Solid is the layer. The box starts just above the ground and falls
         // through it, so the pair would be reported at once if the layers were ignored.
         const Placed ground = AddBox(w, Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5), Solid{0, false, 1});
         const Placed box = AddBox(w, Vec3(0, 0.6f, 0), Vec3(0.5f), Solid{10, false, 2});
         return PairScene{ground.collider, box.collider, 60, {}};
     },
     "", false},
    {"TriggerOnLayerTheBodyIgnores",
     [](PhysicsWorld& w) {
         // The layer matrix holds for triggers as well as for solids: the sphere sits in the
         // middle of the trigger and still makes no pair.
         w.SetLayersCollide(0, 3, false);
         const Placed trigger = AddBox(w, Vec3(0), Vec3(2), Solid{0, true, 3});
         const Placed sphere = KinematicSphereAtOrigin(w);
         return PairScene{trigger.collider, sphere.collider, 30, {}};
     },
     "", true},
    // Nothing can push a kinematic body or a static one apart, so their solids never pair.
    {"KinematicBodyInsideStaticSolid",
     [](PhysicsWorld& w) {
         const Placed box = AddBox(w, Vec3(0), Vec3(2));
         const Placed sphere = KinematicSphereAtOrigin(w);
         return PairScene{box.collider, sphere.collider, 30, {}};
     },
     "", false},
    {"TwoKinematicBodiesOverlapping",
     [](PhysicsWorld& w) {
         const Placed a = KinematicSphereAtOrigin(w);
         const Placed b = KinematicSphereAtOrigin(w);
         return PairScene{a.collider, b.collider, 30, {}};
     },
     "", false},
    {"KinematicBodyMadeDynamicFallsOntoStaticGround",
     [](PhysicsWorld& w) {
         const Placed ground = GroundBox(w);
         const Placed sphere = KinematicSphereAtOrigin(w);
         // The sphere's lowest point is at y = -0.01, already 1 cm into the ground. There is no
         // pair while it is kinematic; the Enter comes only after step 30 makes it dynamic.
         w.SetPosition(sphere.body, Vec3(0, 0.49f, 0));
         return PairScene{ground.collider, sphere.collider, 60,
                          {{30, [sphere](PhysicsWorld& pw) { pw.SetKinematic(sphere.body, false); }}}};
     },
     "Enter Stay", false},
    {"CapsuleWalksThroughStaticTrigger",
     [](PhysicsWorld& w) {
         const Placed trigger = AddBox(w, Vec3(0, 1, 0), Vec3(1), Solid{0, true});
         const Placed walker = KinematicCapsuleAt(w, Vec3(-4, 1, 0));
         // At 0.1 m a step the capsule of radius 0.3 meets the trigger's face at x = -1 when its
         // centre is at -1.3, about step 27. It leaves after passing 1.3, about step 53, so the 90
         // steps show both ends.
         return PairScene{trigger.collider, walker.collider, 90, WalkAlongX(walker.body, Vec3(-4, 1, 0), 0.1f, 90)};
     },
     "Enter Stay Exit", true},
    // Touching counts; a centimetre off does not.
    {"BoxFaceToFaceWithTriggerThenAside",
     [](PhysicsWorld& w) {
         const Placed trigger = AddBox(w, Vec3(0), Vec3(1), Solid{0, true});
         BodyDesc desc;
         desc.mass = 1.0f;
         desc.kinematic = true;
         // The trigger's face is at x = 1 and the box's at 2 - 1 = 1, so they just meet. The move
         // to 2.01 opens a gap of 0.01.
         desc.position = Vec3(2, 0, 0);
         const BodyId body = w.CreateBody(desc);
         const ColliderId box = w.AddCollider(body, ColliderDesc{.shape = BoxShape{Vec3(1)}});
         return PairScene{trigger.collider, box, 60,
                          {{30, [body](PhysicsWorld& pw) { pw.SetPosition(body, Vec3(2.01f, 0, 0)); }}}};
     },
     "Enter Stay Exit", true},
    {"StaticTriggerPutOntoSleepingBox",
     [](PhysicsWorld& w) {
         const Placed box = SleepingBox(w);
         // Starts 50 m away so that the pair is not touching until the move. The sleeping box does
         // not move itself, so the Enter must come from placing the static trigger.
         const Placed trigger = AddBox(w, Vec3(50, 0, 0), Vec3(1), Solid{0, true});
         return PairScene{trigger.collider, box.collider, 330,
                          {{300, [trigger](PhysicsWorld& pw) { pw.SetPosition(trigger.body, Vec3(0, 0.5f, 0)); }}}};
     },
     "Enter Stay", true},
    {"StaticTriggerTakenOffSleepingBox",
     [](PhysicsWorld& w) {
         const Placed box = SleepingBox(w);
         const Placed trigger = AddBox(w, Vec3(0, 0.5f, 0), Vec3(1), Solid{0, true});
         // At x = 1.6 the trigger's near face is at 0.6 and the box's side at 0.5, a gap of 0.1 m.
         // The box stays asleep where it is, and the Exit must be reported all the same.
         return PairScene{trigger.collider, box.collider, 330,
                          {{300, [trigger](PhysicsWorld& pw) { pw.SetPosition(trigger.body, Vec3(1.6f, 0.5f, 0)); }}}};
     },
     "Enter Stay Exit", true},
    {"TriggerRidingCapsuleDisabledAndEnabledInStaticBox",
     [](PhysicsWorld& w) {
         // A kinematic body inside a static one makes no pair between solids, but it does here
         // because the capsule is a trigger.
         const Placed box = AddBox(w, Vec3(0), Vec3(2));
         BodyDesc desc;
         desc.mass = 1.0f;
         desc.kinematic = true;
         const BodyId body = w.CreateBody(desc);
         const ColliderId rider =
             w.AddCollider(body, ColliderDesc{.shape = CapsuleShape{0.3f, 1.8f}, .trigger = true});
         return PairScene{box.collider, rider, 60,
                          {{20, [rider](PhysicsWorld& pw) { pw.SetColliderEnabled(rider, false); }},
                           {40, [rider](PhysicsWorld& pw) { pw.SetColliderEnabled(rider, true); }}}};
     },
     "Enter Stay Exit None Enter Stay", true},
    {"LayerMatrixChangedWhileTouching",
     [](PhysicsWorld& w) {
         Placed trigger, sphere;
         PairScene scene = SphereInsideStaticTrigger(w, trigger, sphere);
         // Both bodies are on layer 0, so switching off layer 0 against itself ends the pair
         // although nothing has moved.
         scene.actions = {{30, [](PhysicsWorld& pw) { pw.SetLayersCollide(0, 0, false); }}};
         return scene;
     },
     "Enter Stay Exit", true},
};

class ContactSemantics : public testing::TestWithParam<ContactCase> {};

TEST_P(ContactSemantics, PairGoesThroughExpectedKinds) {
    const ContactCase& c = GetParam();
    PhysicsWorld world;
    PairScene scene = c.build(world);
    std::vector<const char*> kinds;
    for (int step = 0; step < scene.steps; ++step) {
        for (auto& [at, action] : scene.actions) {
            if (at == step) action(world);
        }
        // Kept in a variable because e points into it for the rest of the loop body.
        const std::vector<ContactEvent> events = world.Step(kDt);
        const ContactEvent* e = FindPair(events, scene.a, scene.b);
        kinds.push_back(e ? KindName(e->kind) : "None");
        if (e) {
            // The flag must be right on every event of the pair, including the Exit that follows a
            // disabled or removed collider.
            EXPECT_EQ(e->trigger, c.trigger) << "step " << step;
        }
    }
    EXPECT_EQ(Summarise(kinds), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ContactSemantics, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// Pairs are made per collider, not per body, so each sphere enters and leaves the trigger on its
// own.
TEST(Contacts, TwoCollidersOfOneBodyInOneTriggerAreTwoPairs) {
    PhysicsWorld world;
    const Placed trigger = AddBox(world, Vec3(0), Vec3(3), Solid{0, true});
    BodyDesc desc;
    desc.mass = 2.0f;
    desc.kinematic = true;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc left;
    left.shape = SphereShape{0.5f};
    left.localPosition = Vec3(-1, 0, 0);
    ColliderDesc right = left;
    right.localPosition = Vec3(1, 0, 0);
    const ColliderId l = world.AddCollider(body, left);
    const ColliderId r = world.AddCollider(body, right);

    const std::vector<ContactEvent> events = world.Step(kDt);
    // Stops the test here on a wrong count, as the entries are read by index below.
    ASSERT_EQ(events.size(), 2u);
    for (const ContactEvent& e : events) {
        EXPECT_EQ(e.kind, ContactKind::Enter);
        EXPECT_TRUE(e.trigger);
        // The trigger was created first and has the lower id, which puts it in a and the body's
        // colliders in b.
        EXPECT_EQ(e.a, trigger.collider);
        EXPECT_EQ(e.bodyB, body);
    }
    EXPECT_EQ(events[0].b, l);
    EXPECT_EQ(events[1].b, r);

    world.SetColliderEnabled(l, false);
    // The Exit of the disabled collider and the Stay of the other arrive in the same step, still
    // ordered by collider id.
    const std::vector<ContactEvent> after = world.Step(kDt);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].kind, ContactKind::Exit);
    EXPECT_EQ(after[0].b, l);
    EXPECT_EQ(after[1].kind, ContactKind::Stay);
    EXPECT_EQ(after[1].b, r);
}

TEST(Contacts, RemovingBodiesWhileGoingThroughEventsIsSafe) {
    PhysicsWorld world;
    AddBox(world, Vec3(0), Vec3(5), Solid{0, true});
    for (int i = 0; i < 4; ++i) {
        BodyDesc desc;
        desc.mass = 1.0f;
        desc.kinematic = true;
        // Centres at x = -3, -1, 1 and 3, all inside the trigger that reaches from -5 to 5, and
        // far enough apart that the spheres of radius 0.4 do not meet.
        desc.position = Vec3(-3.0f + 2.0f * i, 0, 0);
        ColliderDesc sphere;
        sphere.shape = SphereShape{0.4f};
        world.AddCollider(world.CreateBody(desc), sphere);
    }
    const std::vector<ContactEvent> events = world.Step(kDt);
    ASSERT_EQ(events.size(), 4u);
    for (const ContactEvent& e : events) {
        // The loop walks a local vector, so removing bodies does not alter the list. The HasBody
        // check matters once a body appears in more than one event, because its first event would
        // already have removed it.
        if (world.HasBody(e.bodyB)) world.RemoveBody(e.bodyB);
    }
    // The Exits for the removed bodies come with the next step, once each and in the order of the
    // earlier events; the step after that is empty.
    const std::vector<ContactEvent> exits = world.Step(kDt);
    ASSERT_EQ(exits.size(), 4u);
    for (std::size_t i = 0; i < exits.size(); ++i) {
        EXPECT_EQ(exits[i].kind, ContactKind::Exit);
        EXPECT_EQ(exits[i].b, events[i].b);
        EXPECT_EQ(exits[i].point, events[i].point) << "exit keeps the last known point";
    }
    EXPECT_TRUE(world.Step(kDt).empty());
}

TEST(Contacts, EventsAreSortedWithLowerColliderFirst) {
    PhysicsWorld world;
    AddBox(world, Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
    // The boxes stand 4 m apart and 1 cm deep in the ground, so each touches it at once and none
    // touches its neighbour.
    for (int i = 0; i < 6; ++i) AddBox(world, Vec3(-10.0f + 4.0f * i, 0.49f, 0), Vec3(0.5f), Solid{5});
    AddBox(world, Vec3(0), Vec3(20, 2, 20), Solid{0, true});  // created last: the highest id
    const std::vector<ContactEvent> events = world.Step(kDt);
    // Six boxes against the ground and six against the trigger. The ground and the trigger overlap
    // too, but both are static and make no pair.
    ASSERT_EQ(events.size(), 12u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_LT(events[i].a, events[i].b);
        if (i > 0) {
            // A strict less-than over (a, b) also rules out the same pair being reported twice in
            // a step.
            EXPECT_LT(std::pair(events[i - 1].a, events[i - 1].b), std::pair(events[i].a, events[i].b));
        }
    }
}

TEST(Contacts, ImpactReportsApproachVelocityAndNormalFromBToA) {
    PhysicsWorld world;
    const Placed ground = GroundBox(world);
    const Placed box = AddBox(world, Vec3(0, 5.5f, 0), Vec3(0.5f), Solid{10});
    for (int step = 0; step < 120; ++step) {
        const std::vector<ContactEvent> events = world.Step(kDt);
        const ContactEvent* e = FindPair(events, ground.collider, box.collider);
        // The first events come only after a fall of 5 m, about one second. The test judges that
        // first contact and returns, so running out of steps means there was none.
        if (!e) continue;
        ASSERT_EQ(e->kind, ContactKind::Enter);
        const Vec3 aToB = world.Position(e->bodyB) - world.Position(e->bodyA);
        EXPECT_LT(glm::dot(e->normal, aToB), 0.0f) << "normal points from b towards a";
        // The relative velocity is that of a seen from b. The ground is a and at rest, the box
        // falls at about 9.9 m/s, so the vector points up at 9.9 while the normal points down, and
        // the product is negative.
        EXPECT_LT(glm::dot(e->relativeVelocity, e->normal), 0.0f) << "a and b were approaching";
        // The expected speed is that of a free fall of 5 m, the height of the box's underside at
        // the start. The 0.6 leaves room for the stepping, where one step alone adds about 0.16
        // m/s.
        EXPECT_NEAR(glm::length(e->relativeVelocity), std::sqrt(2.0f * kGravity * 5.0f), 0.6f);
        EXPECT_NEAR(e->point.y, 0.0f, 0.1f);  // up to a step's fall deep
        return;
    }
    FAIL() << "the box never landed";
}

}  // namespace
}  // namespace busline::test
