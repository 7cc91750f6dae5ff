#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/World.h"

namespace busline::test {

// The shipped gameplay scene with every game type, loaded once for a test
// suite and shared by its tests. Loading the city is most of such a test's
// time, so each suite runs its tests in one process (see how the suites are
// registered with ctest) rather than loading the scene again for every test.
class GameplaySceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Loaded and one frame run, so every component has started.
    static void SetUpTestSuite() { LoadScene(true); }
    static void TearDownTestSuite() { engine_.reset(); }

    static void LoadScene(bool firstFrame) {
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterGameTypes(engine_->types());
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Gameplay"));
        if (firstFrame) engine_->Tick(kFrame);
    }
    static World& world() { return engine_->world(); }

    static inline std::unique_ptr<Engine> engine_;
};

}  // namespace busline::test
