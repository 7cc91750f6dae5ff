/*
 * Checks how riders are drawn from a pool of ten characters and prepared for boarding. The draw
 * happens when the crowd object becomes active, so each test first adjusts its TripWorld and then
 * calls ActivateCrowd. The results are read from the roster's passenger slots and from the walkers
 * in them.
 */
#include <gtest/gtest.h>

#include <set>

#include "TripWorld.h"
#include "anim/Animator.h"
#include "passengers/MoveCharacter.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/RandomCharactersController.h"

namespace busline::test {
namespace {

TEST(RandomCharactersController, DrawsWithoutRepeatsUpToTen) {
    // Ten slots use up the whole pool, the largest draw possible without a repeat.
    for (int slots : {1, 3, 10}) {
        TripWorld w(slots);
        w.ActivateCrowd();
        std::set<GameObject*> chosen;
        for (const auto& p : w.roster->Passengers) {
            ASSERT_TRUE(p);
            chosen.insert(p.get());
            EXPECT_TRUE(p->activeSelf());
        }
        // The set merges duplicates, so its size matches the slot count only if nobody was drawn
        // twice.
        EXPECT_EQ(static_cast<int>(chosen.size()), slots);
        int active = 0;
        for (const auto& c : w.roster->Characters) active += c->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, slots) << "unchosen characters stay as the template left them";
    }
}

TEST(RandomCharactersController, AnEleventhSlotRefillsThePool) {
    TripWorld w(11);
    w.ActivateCrowd();
    std::set<GameObject*> firstTen;
    // The first ten slots empty the pool, so they must hold all ten characters and the eleventh
    // can only be one of them.
    for (int i = 0; i < 10; ++i) firstTen.insert(w.roster->Passengers[static_cast<size_t>(i)].get());
    EXPECT_EQ(firstTen.size(), 10u);
    EXPECT_TRUE(firstTen.count(w.roster->Passengers[10].get())) << "the refilled pool repeats someone";
}

TEST(RandomCharactersController, ZeroSlotsActivateNobody) {
    TripWorld w(0);
    w.ActivateCrowd();
    for (const auto& c : w.roster->Characters) EXPECT_FALSE(c->activeSelf());
}

TEST(RandomCharactersController, DoorSideFollowsTheSpotObject) {
    TripWorld w(3);
    // The bus lists its first spot again for slot 2: same object, same door.
    w.seats->Positions[2] = w.seats->Positions[0];
    // The spots must be in place before this call, because activation assigns doors and
    // destinations.
    w.ActivateCrowd();
    struct Expect {
        int slot;
        int side;
        const char* controller;
    };
    // Side 0 pairs with EnterFromRight and side 1 with EnterFromLeft. Every spot has x = 3, so
    // slot 2 gets side 0 through sharing slot 0's object and not through where it stands.
    for (const Expect e : {Expect{0, 0, "EnterFromRight"}, {1, 1, "EnterFromLeft"}, {2, 0, "EnterFromRight"}}) {
        MoveCharacter& walker = w.Walker(e.slot);
        EXPECT_EQ(walker.CarSideIndex, e.side) << "slot " << e.slot;
        EXPECT_EQ(walker.gameObject().GetComponent<Animator>()->runtimeAnimatorController.name, e.controller);
        EXPECT_EQ(walker.DestinationPosition.get(), &w.seats->Positions[static_cast<size_t>(e.slot)]->transform());
    }
}

TEST(RandomCharactersController, SameSeedSameRiders) {
    TripWorld a(4), b(4);
    a.ActivateCrowd();
    b.ActivateCrowd();
    // The two worlds hold separate objects, so riders are compared by name and not by pointer.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.roster->Passengers[static_cast<size_t>(i)]->name(), b.roster->Passengers[static_cast<size_t>(i)]->name());
}

}  // namespace
}  // namespace busline::test
