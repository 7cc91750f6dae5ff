/*
 * Checks that a lamp's light follows the player's distance: on when nearer than availableDistance,
 * off when farther, and unchanged at exactly that distance. The fixture builds the lamp and a
 * tagged player, and each test moves the player, steps the engine and reads the light's enabled
 * flag.
 */
#include "UtilityFixture.h"
#include "frame/LightOptimize.h"
#include "render/Light.h"

namespace busline::test {
namespace {

// A street lamp at the origin with a 5 m range; the player at (3, 4, 0) is
// exactly 5 m away.
class LightOptimizeTest : public UtilityTest {
protected:
    LightOptimizeTest() {
        GameObject& lamp = Create("Lamp");
        light = &lamp.AddComponent<Light>();
        optimize = &lamp.AddComponent<LightOptimize>();
        optimize->availableDistance = 5.0f;
        player = &Create("Bus");
        // Nothing hands the player to LightOptimize, so the tag is what marks this object as the
        // one to measure to.
        player->setTag("Player");
    }
    void PlacePlayer(const Vec3& p) { player->transform().setPosition(p); }

    Light* light = nullptr;
    LightOptimize* optimize = nullptr;
    GameObject* player = nullptr;
};

struct RangeCase {
    const char* name;
    Vec3 playerPosition;
    bool startsEnabled;
    bool endsEnabled;
};

class LightRange : public LightOptimizeTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(LightRange, SwitchesOnlyWhenStrictlyInsideOrOutside) {
    // Set explicitly, because on the boundary the start state is also the expected end state.
    light->setEnabled(GetParam().startsEnabled);
    PlacePlayer(GetParam().playerPosition);
    Step(3);
    EXPECT_EQ(light->enabled(), GetParam().endsEnabled);
}

// The boundary position gives sqrt(9 + 16) = 5, which floats hold exactly, so it really tests
// equality. Both start states are tried there, since either one alone could pass by chance.
INSTANTIATE_TEST_SUITE_P(Distances, LightRange,
                         ::testing::Values(RangeCase{"InsideTurnsOn", {1.0f, 0.0f, 1.0f}, false, true},
                                           RangeCase{"InsideStaysOn", {1.0f, 0.0f, 1.0f}, true, true},
                                           RangeCase{"OutsideTurnsOff", {30.0f, 0.0f, 0.0f}, true, false},
                                           RangeCase{"OutsideStaysOff", {30.0f, 0.0f, 0.0f}, false, false},
                                           RangeCase{"ExactlyAtRangeKeepsOn", {3.0f, 4.0f, 0.0f}, true, true},
                                           RangeCase{"ExactlyAtRangeKeepsOff", {3.0f, 4.0f, 0.0f}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightOptimizeTest, FollowsThePlayerComingAndGoing) {
    PlacePlayer({0.0f, 0.0f, 20.0f});
    Step();
    EXPECT_FALSE(light->enabled());
    EXPECT_FLOAT_EQ(optimize->distance(), 20.0f);
    PlacePlayer({0.0f, 0.0f, 4.0f});
    Step();
    EXPECT_TRUE(light->enabled());
    // Reached from 4 m, where the light was on, so it stays on. Only 5.5 m, strictly outside,
    // turns it off.
    PlacePlayer({0.0f, 0.0f, 5.0f});
    Step();
    EXPECT_TRUE(light->enabled()) << "on the boundary the last state holds";
    PlacePlayer({0.0f, 0.0f, 5.5f});
    Step();
    EXPECT_FALSE(light->enabled());
}

TEST_F(UtilityTest, LightOptimizeWithoutPlayerLeavesLightAlone) {
    GameObject& lamp = Create("Lamp");
    Light& light = lamp.AddComponent<Light>();
    lamp.AddComponent<LightOptimize>().availableDistance = 1.0f;
    Step(5);
    // Relies on a new Light being enabled. With no tagged object there is no distance to judge by,
    // and the light must keep that state.
    EXPECT_TRUE(light.enabled());
}

}  // namespace
}  // namespace busline::test
