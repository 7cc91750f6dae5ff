/*
 * Follows passengers through a trip: walking to the bus, being taken in and seated, then getting
 * off and finishing the level. The stages are tested apart, so later tests put riders straight
 * into the bus container and call the handler themselves. Progress is observed through parent
 * links, flags on the walkers and level, and counts of log lines. Animations and walking take game
 * time, so most tests run frames before they check.
 */
#include <gtest/gtest.h>

#include "TripWorld.h"
#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "passengers/MoveCharacter.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/RandomCharactersController.h"

namespace busline::test {
namespace {

// A rider counts as aboard when its direct parent is the bus's passenger container. A walker with
// no parent is simply not aboard.
bool InBus(const TripWorld& w, int slot) {
    const Transform* parent = w.Walker(slot).transform().parent();
    return parent && &parent->gameObject() == w.container;
}

TEST(MoveCharacter, DisabledAgentDoesNothing) {
    TripWorld w(2);
    // Drawing the riders does not send them off. That takes the pick handler's MoveCharacter call,
    // which this test leaves out.
    w.ActivateCrowd();
    MoveCharacter& walker = w.Walker(0);
    const Vec3 at = walker.transform().position();
    w.Run(1.0f);
    EXPECT_EQ(walker.transform().position(), at);
    EXPECT_FLOAT_EQ(walker.animator()->GetFloat("Speed"), 0.0f) << "no animator updates either";
    EXPECT_TRUE(walker.isPassengerPick);
}

TEST(MoveCharacter, WalksToItsSpotAndStepsIntoTheBus) {
    TripWorld w(1);
    w.ActivateCrowd();
    w.pick->MoveCharacter();
    ASSERT_TRUE(w.RunUntil([&] { return InBus(w, 0); }, 20.0f));
    MoveCharacter& walker = w.Walker(0);
    // The two flags swap on boarding: the walker is done with the pick-up and is now due for the
    // drop-off.
    EXPECT_FALSE(walker.isPassengerPick);
    EXPECT_TRUE(walker.isPassengerDrop) << "taken in by the handler";
    EXPECT_FALSE(walker.agent()->enabled());
    EXPECT_EQ(w.Lines("Count: "), 1) << "reported exactly once";
    // The animator needs a few more frames to move into the climbing state.
    w.Run(0.2f);
    EXPECT_EQ(walker.animator()->currentStateName(), "ClimbIn");
}

TEST(MoveCharacter, ArrivalOutsideTheCrowdIsOnlyCleared) {
    TripWorld w(1);
    w.ActivateCrowd();
    MoveCharacter& walker = w.Walker(0);
    walker.transform().SetParent(nullptr, true);  // no longer under the roster
    w.pick->MoveCharacter();
    // 15 s is time enough to walk over, so the checks below concern an arrival that was ignored:
    // no parent, no count line and the arrival flag cleared.
    w.Run(15.0f);
    EXPECT_EQ(walker.transform().parent(), nullptr);
    EXPECT_TRUE(walker.isPassengerPick);
    EXPECT_FALSE(walker.reachedAtDestination);
    EXPECT_EQ(w.Lines("Count: "), 0);
}

// Several passengers step in on the same frame: one handler call takes them all in.
TEST(PassengersPickHandler, OverlappingArrivalsEachSeatOnce) {
    for (int slots : {1, 3, 5}) {
        TripWorld w(slots);
        w.ActivateCrowd();
        // Puts the riders aboard at once, as if all had arrived on the same frame.
        for (int i = 0; i < slots; ++i) w.Walker(i).transform().SetParent(&w.container->transform(), true);
        w.pick->DoorClose();
        w.pick->DoorClose();  // a second arrival report in the same frame takes nobody twice
        w.Run(10.0f);
        // Each rider logs one line per step, so a count above the number of slots would mean the
        // second DoorClose call took someone in again. The last count check belongs to the group
        // and appears once.
        EXPECT_EQ(w.Lines(" open door anim "), slots);
        EXPECT_EQ(w.Lines(" close door anim "), slots);
        EXPECT_EQ(w.Lines(" sitting anim "), slots);
        EXPECT_EQ(w.Lines(" last count check "), 1);
        EXPECT_EQ(w.pick->seatedCount(), slots);
        // currentPassenger is a slot index, so three riders leave it at 2.
        EXPECT_EQ(w.pick->currentPassenger, slots - 1) << "the last taken in";
    }
}

TEST(PassengersPickHandler, CompletionSeatsEveryoneAndArmsTheDropOff) {
    TripWorld w(3);
    w.ActivateCrowd();
    for (int i = 0; i < 3; ++i) w.Walker(i).transform().SetParent(&w.container->transform(), true);
    w.pick->DoorClose();
    ASSERT_TRUE(w.RunUntil([&] { return w.Lines(" last count check ") == 1; }, 10.0f));
    LevelInfo& level = w.hub->Levels[0];
    // Finishing the pick-up clears the picked flag and sets the dropped one. The drop-off test
    // expects them to swap back.
    EXPECT_FALSE(level.isPassengerPicked);
    EXPECT_TRUE(level.isPassengerDropped);
    EXPECT_TRUE(w.dropPoint->activeSelf());
    // Only the container is scaled. The riders keep a local scale of 1 and shrink through their
    // parent.
    EXPECT_FLOAT_EQ(w.container->transform().localScale().x, 0.7f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w.Walker(i).transform().localScale().x, 1.0f);
    EXPECT_EQ(w.seats->doors[1]->GetComponent<Animator>()->GetBool("DoorClose"), true);
}

TEST(PassengersDropHandler, AlightingPaysOnceAndNextAdvancesTheLevel) {
    struct Case {
        int levels;
        int selected;
        int next;
    };
    // Next moves on by one and wraps at the end: level 0 of 3 goes to 1, level 2 of 3 to 0, and a
    // single level leads back to itself.
    for (const Case c : {Case{3, 0, 1}, {3, 2, 0}, {1, 0, 0}}) {
        TripWorld w(2, c.levels);
        // Progress is static and outlives each TripWorld, so every case sets it again. The hub
        // keeps its own selected level, which has to match.
        Progress::SetTotalLevels(c.levels);
        Progress::SetSelectedLevel(c.selected);
        w.hub->SelectedLevel = c.selected;
        w.ActivateCrowd();
        for (int i = 0; i < 2; ++i) {
            w.Walker(i).transform().SetParent(&w.container->transform(), true);
            // Boarding normally sets this flag. Here the riders skipped it, so it is set by hand.
            w.Walker(i).isPassengerDrop = true;
        }
        GameObject* crowd = &w.roster->gameObject();
        w.drop->DoorOpen();
        EXPECT_FLOAT_EQ(w.container->transform().localScale().x, 1.0f);
        ASSERT_TRUE(w.RunUntil([&] { return w.Lines("GameComplete on passenger drop") == 1; }, 30.0f));
        for (const auto& o : w.engine->world().FindGameObjectsWithTag("Passenger")) EXPECT_NE(o->transform().parent(), &crowd->transform());
        LevelInfo& level = w.hub->Levels[static_cast<size_t>(c.selected)];
        EXPECT_TRUE(level.isPassengerPicked);
        EXPECT_FALSE(level.isPassengerDropped);
        w.Run(2.1f);
        // Finishing the drop-off must not change the level, even after a further two seconds. Only
        // the button press below does.
        EXPECT_EQ(Progress::SelectedLevel(), c.selected) << "the level waits for the player";
        w.hub->NextButtonPressed();
        EXPECT_EQ(Progress::SelectedLevel(), c.next) << c.selected << " of " << c.levels;
    }
}

}  // namespace
}  // namespace busline::test
