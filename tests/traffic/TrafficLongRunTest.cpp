#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/TrafficSystem.h"
#include "render/QualitySettings.h"
#include "sky/Sky.h"
#include "ui/Slider.h"
#include "TrafficMaps.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The autopilot plays the shipped levels at the High quality in the evening
// rush, the busiest traffic there is: no two cars ever overlap, none stands
// for good (one stood behind something for a minute is taken off once out of
// view), and the trips are all done. BUSLINE_LONG_TRIPS sets how many (3).
TEST(TrafficLongRun, TheAutopilotsTripsThroughTheRushHourWithoutTwoCarsTouching) {
    const char* env = std::getenv("BUSLINE_LONG_TRIPS");
    const int trips = env ? std::max(1, std::atoi(env)) : 3;
    Engine engine(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine.types());
    QualitySettings::Of(engine).SetQualityLevel(2, true);
    Progress::SetSelectedLevel(0);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
    engine.Tick(kFrame);
    auto* traffic = engine.world().FindObjectOfType<TrafficSystem>();
    auto* hub = engine.world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(traffic && traffic->ready() && hub);
    for (Sky* sky : engine.world().FindObjectsOfType<Sky>(true)) sky->timeOfDay = 17.0f;
    GameObject& driver = engine.world().Create("Autopilot");
    auto& pilot = driver.AddComponent<Autopilot>();
    pilot.levels = trips;
    driver.AddComponent<MenuPilot>();
    const TrafficFlow& flow = *traffic->flow();
    int overlaps = 0, most = 0;
    long carSteps = 0;
    const int limit = 60 * 60 * 20 * trips;  // far beyond any level's time limit
    int step = 0;
    for (; step < limit && pilot.trips() < trips; ++step) {
        engine.Tick(kFrame);
        most = std::max(most, static_cast<int>(flow.count()));
        const int slots = static_cast<int>(flow.slots());
        for (int a = 0; a < slots; ++a) {
            if (!flow.alive(a)) continue;
            ++carSteps;
            const Vec3 ca = flow.PoseOf(a).centre();
            for (int b = a + 1; b < slots; ++b) {
                if (!flow.alive(b) || glm::distance(ca, flow.PoseOf(b).centre()) > 14.0f) continue;
                if (CarsOverlap(flow, a, b) && overlaps++ < 5) ADD_FAILURE() << "cars " << a << " and " << b << " overlap at step " << step;
            }
        }
    }
    const double minutes = step / 3600.0;
    auto condition = [&] {
        const Slider* gauge = hub->Damage.get();
        return gauge ? static_cast<int>(std::lround(100.0f * (gauge->value() - gauge->minValue) / (gauge->maxValue - gauge->minValue))) : -1;
    };
    std::printf("%d trips in %.1f game minutes, up to %d vehicles (%.0f on average), %d taken off after standing %.0f s, "
                "the longest stand %.0f s, the bus's condition %d\n",
                pilot.trips(), minutes, most, static_cast<double>(carSteps) / std::max(step, 1), traffic->stuckRemoved(),
                static_cast<double>(traffic->stuckSeconds), traffic->longestStand(), condition());
    for (const auto& line : engine.log().lines())
        if (line.text.find("taken off") != std::string::npos) std::printf("  %s\n", line.text.c_str());
    EXPECT_EQ(pilot.trips(), trips) << "the autopilot finished its trips";
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(condition(), 100) << "the bus touched nothing";
    EXPECT_GE(most, 30) << "the rush hour's traffic";
    // No car stood for good: a stand past the minute ends as soon as the camera is off it.
    EXPECT_LT(traffic->longestStand(), 2.0 * traffic->stuckSeconds);
}

}  // namespace
}  // namespace busline::test
