/*
 * Runs a blinking panel through time and checks when it fades in and out, how many showings it
 * gives and what becomes of it after the last. FadeInOutAdvanced asks for fades through the TextIn
 * and TextOut flags of the HDK_UIFade beside it, and the result is read from those flags and the
 * CanvasGroup's alpha. Tests set the blink's fields before the first step, because its timings run
 * from there.
 */
#include "UtilityFixture.h"
#include "frame/FadeInOutAdvanced.h"
#include "frame/HDK_UIFade.h"
#include "ui/CanvasGroup.h"

namespace busline::test {
namespace {

// A blinking panel with the defaults' timings: in after 1 s, visible 2 s, out
// for 1 s between showings.
class FadeInOutAdvancedTest : public UtilityTest {
protected:
    FadeInOutAdvancedTest() {
        panel = &Create("Tip");
        group = &panel->AddComponent<CanvasGroup>();
        group->setAlpha(0.0f);
        fade = &panel->AddComponent<HDK_UIFade>();
        // With both flags cleared and alpha at 0 the panel starts hidden and idle, so a later
        // TextIn comes from the blink.
        fade->TextIn = false;
        fade->TextOut = false;
        blink = &panel->AddComponent<FadeInOutAdvanced>();
    }
    // Frames of kFrame for `seconds`, counting the fade-ins asked for.
    int CountShowings(double seconds) {
        int showings = 0;
        bool wasIn = fade->TextIn;
        const double end = engine.clock().unscaledTime() + seconds;
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many.
        while (engine.clock().unscaledTime() + 1e-9 < end) {
            Step();
            // Counts only the change from false to true, so a flag that stays set for many frames
            // is one showing.
            if (fade->TextIn && !wasIn) ++showings;
            wasIn = fade->TextIn;
        }
        return showings;
    }

    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    HDK_UIFade* fade = nullptr;
    FadeInOutAdvanced* blink = nullptr;
};

class BlinkCount : public FadeInOutAdvancedTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BlinkCount, ShowsCountTimesAndAtLeastOnce) {
    blink->Count = GetParam().first;
    // Three showings are over after about 1 + 3 × 3 = 10 s, so 30 s would also reveal one too
    // many.
    EXPECT_EQ(CountShowings(30.0), GetParam().second);
    EXPECT_FALSE(blink->IsInvoking());
    EXPECT_TRUE(fade->TextOut);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, BlinkCount,
                         ::testing::Values(std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}, std::pair{-2, 1}));

TEST_F(FadeInOutAdvancedTest, FollowsItsTimings) {
    blink->Count = 2;
    // Puts the changes at 0.5 s (in), 2.5 s (out) and 3.5 s (in). The checks lie 0.05 s to either
    // side of them.
    blink->StartDelay = 0.5f;
    RunFor(0.45);
    EXPECT_FALSE(fade->TextIn);
    RunFor(0.1);  // 0.55 s: first fade-in
    EXPECT_TRUE(fade->TextIn);
    RunFor(1.9);  // 2.45 s: still visible
    EXPECT_TRUE(fade->TextIn);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    RunFor(0.1);  // 2.55 s: fading out
    EXPECT_TRUE(fade->TextOut);
    RunFor(0.9);  // 3.45 s: still out
    EXPECT_TRUE(fade->TextOut);
    RunFor(0.1);  // 3.55 s: second showing
    EXPECT_TRUE(fade->TextIn);
}

TEST_F(FadeInOutAdvancedTest, SelfDestructRemovesPanelAFadeAfterTheLastShowing) {
    blink->Count = 1;
    blink->SelfDestructAfter = true;
    // The Ref turns false once the object is gone, when the plain panel pointer may no longer be
    // used.
    Ref<GameObject> ref(panel);
    RunFor(3.05);  // faded out at 3 s
    ASSERT_TRUE(ref);
    EXPECT_TRUE(fade->TextOut);
    RunFor(0.9);
    EXPECT_TRUE(ref);
    RunFor(0.1);  // 4.05 s
    EXPECT_FALSE(ref);
}

TEST_F(FadeInOutAdvancedTest, WithoutSelfDestructPanelStays) {
    blink->Count = 1;
    RunFor(10.0);
    EXPECT_TRUE(panel->alive());
}

TEST_F(UtilityTest, FadeInOutAdvancedWithoutFadeSaysSoAndKeepsCounting) {
    GameObject& panel = Create("Bare");
    auto& blink = panel.AddComponent<FadeInOutAdvanced>();
    blink.Count = 2;
    RunFor(10.0);
    EXPECT_TRUE(engine.log().Contains("FadeInOutAdvanced on \"Bare\" has no HDK_UIFade"));
    EXPECT_EQ(blink.shownCount(), 2);
}

}  // namespace
}  // namespace busline::test
