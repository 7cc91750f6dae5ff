#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "bodies/Colliders.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/InputQueue.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "platform/InputRouter.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

int LineOf(Engine& engine, const std::string& text) {
    const auto& lines = engine.log().lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// The keyboard's autopilot only presses keys, which a router turns into the
// player's controls as the window's key events would. A block across its
// lane on the way to the first stop: it backs off by the reverse key (Down,
// held at a standstill), goes round and reaches the stop, as the autopilot
// that writes the controls does.
TEST(KeysAutopilot, BacksOffByTheReverseKeyAndGoesRoundABlock) {
    Engine engine(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine.types());
    InputRouter router;
    engine.input().SetHandler([&](const InputEvent& e) { router.Handle(engine, e); });
    Progress::SetSelectedLevel(0);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
    engine.Tick(kFrame);
    auto& pilot = engine.world().Create("Autopilot").AddComponent<Autopilot>();
    pilot.keys = [&](const std::string& key, bool down) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.name = key;
        e.down = down;
        engine.input().Push(std::move(e));
    };
    for (int i = 0; i < 60 * 120 && pilot.phase().rfind("driving to Pick-up", 0) != 0; ++i) engine.Tick(kFrame);
    ASSERT_EQ(pilot.phase().rfind("driving to Pick-up", 0), 0u) << pilot.phase();
    const CarController* bus = engine.world().FindObjectOfType<GameplayController>()->currentCar();
    ASSERT_TRUE(bus);
    // A parked van across the lane 25 m ahead of the bus's front.
    GameObject& block = engine.world().Create("Block");
    const Vec3 ahead = bus->transform().position() + bus->transform().forward() * 31.0f;
    block.transform().SetPositionAndRotation({ahead.x, 1.0f, ahead.z}, bus->transform().rotation() * glm::angleAxis(glm::radians(90.0f), kUp));
    auto& box = block.AddComponent<BoxCollider>();
    box.size = {2.0f, 2.0f, 4.4f};
    box.setEnabled(false);  // re-added with the size above
    box.setEnabled(true);
    float backwards = 0.0f;
    for (int i = 0; i < 60 * 180 && pilot.phase().rfind("parking in", 0) != 0; ++i) {
        engine.Tick(kFrame);
        backwards = std::min(backwards, bus->speedKmh());
    }
    const int pressing = LineOf(engine, "autopilot: pressing against something, backing off");
    const int round = LineOf(engine, "autopilot: going round on the left");
    if (pressing < 0)
        for (const auto& line : engine.log().lines()) std::printf("%s\n", line.text.c_str());
    ASSERT_GE(pressing, 0);
    EXPECT_GT(round, pressing);
    EXPECT_LT(backwards, -2.0f) << "km/h: it backed off";
    EXPECT_EQ(pilot.phase().rfind("parking in Pick-up", 0), 0u) << pilot.phase();
}

}  // namespace
}  // namespace busline::test
