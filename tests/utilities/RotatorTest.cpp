/*
 * Checks random rotation without early repeats, first in ShuffleBag alone and then in the two
 * components that show texts or pictures in turn. The common rule is that every entry appears once
 * per round and none follows itself, and ExpectRounds checks it on a recorded list of indices.
 * Component tests record that list by stepping the engine and looking at what is visible, and they
 * also check the fades around each change. Seeds are fixed, so a run draws the same order each
 * time. Single-entry and empty lists have tests of their own, because the no-repeat rule can't
 * hold for them.
 */
#include <algorithm>
#include <ostream>
#include <set>

#include "UtilityFixture.h"
#include "core/Random.h"
#include "frame/HDK_UIFade.h"
#include "frame/RandomHelp.h"
#include "frame/RandomSceneObjectEnabler.h"
#include "frame/ShuffleBag.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// Every consecutive block of `size` shows is one full round (each entry once),
// and no entry follows itself, inside a round or across the boundary.
void ExpectRounds(const std::vector<int>& shown, int size) {
    // Without this an empty or short list would pass, as neither loop would find anything wrong.
    ASSERT_GE(shown.size(), static_cast<std::size_t>(size));
    // Entries after the last full round are not checked as a round, only for direct repeats
    // further down.
    for (std::size_t start = 0; start + static_cast<std::size_t>(size) <= shown.size(); start += static_cast<std::size_t>(size)) {
        // A set drops duplicates, so a round such as 2, 0, 2, 1 shrinks to three entries and fails
        // against a size of 4.
        std::set<int> round(shown.begin() + static_cast<std::ptrdiff_t>(start),
                            shown.begin() + static_cast<std::ptrdiff_t>(start) + size);
        EXPECT_EQ(round.size(), static_cast<std::size_t>(size)) << "round starting at show " << start;
    }
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "show " << i;
}

// --- The draw ----------------------------------------------------------------

struct BagCase {
    // At least 2 for these cases, since a lone entry can only follow itself.
    int size;
    std::uint64_t seed;
    friend std::ostream& operator<<(std::ostream& os, const BagCase& c) { return os << c.size << " entries, seed " << c.seed; }
};

class ShuffleBagRounds : public ::testing::TestWithParam<BagCase> {};

TEST_P(ShuffleBagRounds, EachEntryOncePerRoundNeverTwiceInARow) {
    Random random(GetParam().seed);
    ShuffleBag bag;
    bag.Reset(GetParam().size);
    std::vector<int> shown;
    // -1 means that nothing has been shown yet. Later the previous index goes into each draw,
    // which lets the bag avoid it when a new round begins.
    int last = -1;
    for (int i = 0; i < GetParam().size * 60; ++i) {
        last = bag.GetRandomIndex(random, last);
        // Stops the test before a bad index, such as the -1 of an empty bag, is passed to Mark.
        ASSERT_GE(last, 0);
        ASSERT_LT(last, GetParam().size);
        // Drawing and marking are two calls, and each drawn entry is marked before the next draw.
        bag.Mark(last);
        shown.push_back(last);
    }
    ExpectRounds(shown, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, ShuffleBagRounds,
                         ::testing::Values(BagCase{2, 1}, BagCase{2, 9}, BagCase{3, 4}, BagCase{4, 1}, BagCase{4, 2}, BagCase{4, 77},
                                           BagCase{4, 123456789}, BagCase{7, 5}));

TEST(ShuffleBag, RoundsStartInDifferentOrders) {
    Random random(3);
    ShuffleBag bag;
    bag.Reset(4);
    std::set<std::vector<int>> orders;
    int last = -1;
    for (int round = 0; round < 40; ++round) {
        std::vector<int> order;
        for (int i = 0; i < 4; ++i) {
            last = bag.GetRandomIndex(random, last);
            bag.Mark(last);
            order.push_back(last);
        }
        orders.insert(order);
    }
    // Four entries have 24 possible orders. A fixed order would give 1 and a merely shifted one at
    // most 4, so more than 5 shows real shuffling.
    EXPECT_GT(orders.size(), 5u);
}

TEST(ShuffleBag, SingleEntryComesBackAndEmptyBagGivesNone) {
    Random random(1);
    ShuffleBag bag;
    bag.Reset(1);
    int last = -1;
    for (int i = 0; i < 10; ++i) {
        last = bag.GetRandomIndex(random, last);
        ASSERT_EQ(last, 0);
        bag.Mark(last);
    }
    bag.Reset(0);
    // With nothing to draw the bag answers -1, so callers have to check for it before using the
    // index.
    EXPECT_EQ(bag.GetRandomIndex(random, -1), -1);
}

// --- RandomHelp --------------------------------------------------------------

class RandomHelpTest : public UtilityTest {
protected:
    explicit RandomHelpTest(std::uint64_t seed = 1) : UtilityTest(seed) {
        GameObject& panel = Create("Hints");
        panel.AddComponent<CanvasGroup>();
        display = &panel.AddComponent<Text>();
        fade = &panel.AddComponent<HDK_UIFade>();
        // Cleared so that a flag found set later was set by the rotation.
        fade->TextIn = false;
        fade->TextOut = false;
        help = &panel.AddComponent<RandomHelp>();
    }
    // The text shown after each change, the first one included.
    std::vector<int> Shows(double seconds) {
        std::vector<int> shown;
        std::string current;
        const double end = engine.clock().unscaledTime() + seconds;
        while (engine.clock().unscaledTime() + 1e-9 < end) {
            Step();
            // Only a different text counts as a change. The same text shown twice running would go
            // unseen here, so callers compare the number of shows as well.
            if (display->text != current) {
                current = display->text;
                // Turns the text into its index, so the texts of a test must all be different. An
                // unknown text fails here and is recorded as one past the last index.
                const auto it = std::find(help->texts.begin(), help->texts.end(), current);
                EXPECT_NE(it, help->texts.end()) << "unknown text " << current;
                shown.push_back(static_cast<int>(it - help->texts.begin()));
            }
        }
        return shown;
    }

    Text* display = nullptr;
    HDK_UIFade* fade = nullptr;
    RandomHelp* help = nullptr;
};

class RandomHelpSeeds : public RandomHelpTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // The parameter is set before the fixture is constructed, so it can already serve as the
    // engine's seed here.
    RandomHelpSeeds() : RandomHelpTest(GetParam()) {}
};

TEST_P(RandomHelpSeeds, FourTextsAllShownBeforeAnyRepeats) {
    help->texts = {"Park inside the stop", "Watch your fuel", "Mind the time", "Rest when tired"};
    help->DelayPerText = 2.0f;
    // Changes land 3, 5, 7 ... s after start: the first text and 47 more, 12 rounds.
    const auto shown = Shows(2.0 * 48 + 0.5);
    // The run lasts 96.5 s. The 47th change lands at 3 + 46 × 2 = 95 s and the next would come at
    // 97 s, so the count is exact.
    EXPECT_EQ(shown.size(), 48u);
    ExpectRounds(shown, 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHelpSeeds, ::testing::Values(1u, 2u, 42u, 2024u, 987654321u));

TEST_F(RandomHelpTest, FadesOutThenShowsTheNextTextASecondLater) {
    help->texts = {"a", "b", "c"};
    Step();  // start at 1/60 s
    const std::string first = display->text;
    EXPECT_FALSE(first.empty());
    RunFor(4.95);  // just before the first change (5 s after start)
    EXPECT_FALSE(fade->TextOut);
    RunFor(0.1);
    EXPECT_TRUE(fade->TextOut);
    EXPECT_EQ(display->text, first) << "the old text stays while it fades out";
    RunFor(1.0);  // 6.05 s after start
    EXPECT_TRUE(fade->TextIn);
    EXPECT_NE(display->text, first);
}

TEST_F(RandomHelpTest, SingleTextIsShownOnceAndNeverRotated) {
    help->texts = {"Only hint"};
    Step();
    EXPECT_EQ(display->text, "Only hint");
    // Not even a timer is left waiting, so the minute that follows can't bring a change.
    EXPECT_FALSE(help->IsInvoking());
    RunFor(60.0);
    EXPECT_FALSE(fade->TextOut);
    EXPECT_FALSE(fade->TextIn);
    EXPECT_EQ(display->text, "Only hint");
}

// Nothing else to draw: the single text stays, faded out and in again each time.
TEST_F(RandomHelpTest, SingleTextAnimatedKeepsThatText) {
    help->texts = {"Only hint"};
    help->DontAnimateIfSingleObject = false;
    help->DelayPerText = 1.5f;
    Step();
    EXPECT_TRUE(help->IsInvoking("ChangeText"));
    for (int change = 0; change < 20; ++change) {
        RunFor(1.5);
        EXPECT_EQ(display->text, "Only hint");
        EXPECT_EQ(help->shownIndex(), 0);
    }
    // Shows that fades were really asked for. In the unanimated case above both flags stay false.
    EXPECT_TRUE(fade->TextIn || fade->TextOut);
}

TEST_F(UtilityTest, RandomHelpWithoutTextSaysWhereAndKeepsDrawing) {
    auto& help = Create("Bare").AddComponent<RandomHelp>();
    help.texts = {"a", "b"};
    help.DelayPerText = 1.0f;
    Step();
    RunFor(10.0);
    EXPECT_TRUE(engine.log().Contains("RandomHelp on \"Bare\" has no Text"));
    // An index of 0 or more means an entry was drawn even though there was no Text to show it.
    EXPECT_GE(help.shownIndex(), 0);
}

TEST_F(RandomHelpTest, NoTextsLeavesTheTextAlone) {
    display->text = "authored";
    Step();
    RunFor(20.0);
    EXPECT_EQ(display->text, "authored");
    // With an empty list no change is scheduled, and the authored text must survive.
    EXPECT_FALSE(help->IsInvoking());
}

// --- RandomSceneObjectEnabler ------------------------------------------------

class RandomSceneObjectEnablerTest : public UtilityTest {
protected:
    explicit RandomSceneObjectEnablerTest(std::uint64_t seed = 1, int count = 4) : UtilityTest(seed) {
        GameObject& frame = Create("Gallery");
        frame.AddComponent<CanvasGroup>();
        fade = &frame.AddComponent<HDK_UIFade>();
        fade->TextIn = false;
        fade->TextOut = false;
        enabler = &frame.AddComponent<RandomSceneObjectEnabler>();
        for (int i = 0; i < count; ++i) {
            pictures.push_back(&Create("Picture" + std::to_string(i), &frame.transform()));
            // Filled in step with `pictures`, so an index means the same picture in both lists and
            // shownIndex can be compared directly.
            enabler->Objects.emplace_back(pictures.back());
        }
    }
    std::vector<int> Visible() const {
        std::vector<int> visible;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i]->activeSelf()) visible.push_back(static_cast<int>(i));
        }
        return visible;
    }

    HDK_UIFade* fade = nullptr;
    RandomSceneObjectEnabler* enabler = nullptr;
    std::vector<GameObject*> pictures;
};

class RandomSceneObjectEnablerSeeds : public RandomSceneObjectEnablerTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    RandomSceneObjectEnablerSeeds() : RandomSceneObjectEnablerTest(GetParam()) {}
};

TEST_P(RandomSceneObjectEnablerSeeds, ShowsOnePictureAtATimeInRounds) {
    // The drawing happens in this first frame. Until then the new pictures are all still active.
    Step();
    std::vector<int> shown;
    ASSERT_EQ(Visible().size(), 1u) << "start hides all but the drawn one";
    shown.push_back(Visible().front());
    // The samples therefore fall at about 7, 12, 17 s and so on, half a second after each swap,
    // and every change is seen exactly once.
    RunFor(2.0);  // sample between swaps (6.5, 11.5 ... s after start)
    for (int change = 0; change < 40; ++change) {
        RunFor(5.0);
        const auto visible = Visible();
        ASSERT_EQ(visible.size(), 1u) << "change " << change;
        shown.push_back(visible.front());
        EXPECT_EQ(enabler->shownIndex(), visible.front());
    }
    // 41 shows make ten full rounds, and the one left over is checked only against its neighbour.
    ExpectRounds(shown, 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSceneObjectEnablerSeeds, ::testing::Values(1u, 7u, 31337u));

TEST_F(RandomSceneObjectEnablerTest, OldPictureStaysWhileFadingOut) {
    Step();
    const int first = Visible().front();
    // The swap is due at 5 + 1.5 = 6.5 s, and the checks at 6.45 s and 6.55 s close in on it from
    // both sides.
    RunFor(5.05);  // the change started, the swap is 1.5 s later
    EXPECT_TRUE(fade->TextOut);
    EXPECT_EQ(Visible(), std::vector<int>{first});
    RunFor(1.4);
    EXPECT_EQ(Visible(), std::vector<int>{first});
    RunFor(0.1);
    EXPECT_TRUE(fade->TextIn);
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_NE(Visible().front(), first);
}

class SinglePicture : public RandomSceneObjectEnablerTest {
protected:
    // Seed 1 and a single picture.
    SinglePicture() : RandomSceneObjectEnablerTest(1, 1) {}
};

TEST_F(SinglePicture, ShownOnceAndNeverRotated) {
    Step();
    EXPECT_EQ(Visible(), std::vector<int>{0});
    EXPECT_FALSE(enabler->IsInvoking());
    RunFor(30.0);
    EXPECT_EQ(Visible(), std::vector<int>{0});
    EXPECT_FALSE(fade->TextOut);
}

TEST_F(SinglePicture, AnimatedKeepsThePicture) {
    enabler->DontAnimateIfSingleObject = false;
    enabler->DelayPerSceneObject = 2.0f;
    Step();
    for (int change = 0; change < 10; ++change) {
        RunFor(2.0);
        EXPECT_EQ(Visible(), std::vector<int>{0});
    }
    // Still scheduled after 20 s, so the rotation goes on although there is just one picture to
    // draw.
    EXPECT_TRUE(enabler->IsInvoking("ChangeSceneObject"));
}

}  // namespace
}  // namespace busline::test
