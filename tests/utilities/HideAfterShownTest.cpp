#include <gtest/gtest.h>

#include "UtilityFixture.h"
#include "frame/HideAfterShown.h"

namespace busline::test {
namespace {

class HideAfterShownTest : public UtilityTest {};

TEST_F(HideAfterShownTest, HidesAfterItsTimeEachTimeItIsShown) {
    GameObject& popup = Create("popup");
    popup.AddComponent<HideAfterShown>().seconds = 1.0f;
    popup.SetActive(false);  // the scene shows it when a reward comes
    popup.SetActive(true);
    RunFor(0.9);
    EXPECT_TRUE(popup.activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(popup.activeSelf());
    // Shown again (the next reward): the full time again, not what was left.
    popup.SetActive(true);
    RunFor(0.9);
    EXPECT_TRUE(popup.activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(HideAfterShownTest, HiddenEarlyItForgetsThePendingHide) {
    GameObject& popup = Create("popup");
    popup.AddComponent<HideAfterShown>().seconds = 1.0f;
    popup.SetActive(false);
    popup.SetActive(true);
    RunFor(0.5);
    popup.SetActive(false);
    popup.SetActive(true);
    RunFor(0.7);
    EXPECT_TRUE(popup.activeSelf()) << "the first showing's hide must not cut the second short";
}

}  // namespace
}  // namespace busline::test
