#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/ReplayPlayer.h"
#include "gameplay/ReplayRecorder.h"
#include "hud/InputAxes.h"
#include "platform/InputRouter.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline::test {
namespace {

using Trace = std::vector<std::string>;

// Writes the frame's moments into the trace, with whether the Z key's action
// (SidestepLeft, which presses no button) is held then.
class PhaseProbe : public Component {
public:
    Trace* trace = nullptr;
    void FixedUpdate() override { trace->push_back(Mark("fixed")); }
    void Update() override { trace->push_back(Mark("update")); }
    void LateUpdate() override { trace->push_back("late"); }

private:
    std::string Mark(const char* what) const {
        return std::string(what) + (InputAxes::Of(world().engine()).GetButton("SidestepLeft") ? " held" : "");
    }
};

// Presses a button from its Update, as the autopilot does.
class PressingPilot : public Component {
public:
    Button* button = nullptr;
    bool pressNow = false;
    void Update() override {
        if (std::exchange(pressNow, false)) button->Press();
    }
};

// Where in its frame something happened: how many fixed steps and Updates
// ran before it, and whether LateUpdate had.
struct Moment {
    int fixedBefore = 0;
    int updatesBefore = 0;
    bool afterLate = false;
    bool operator==(const Moment&) const = default;
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << "after " << m.fixedBefore << " fixed steps and " << m.updatesBefore << " Updates" << (m.afterLate ? ", after LateUpdate" : "");
}

Moment MomentOf(const Trace& trace, const std::string& what) {
    const auto at = std::find(trace.begin(), trace.end(), what);
    EXPECT_NE(at, trace.end()) << what << " did not happen";
    Moment m;
    for (auto it = trace.begin(); it != at; ++it) {
        m.fixedBefore += it->starts_with("fixed");
        m.updatesBefore += it->starts_with("update");
        m.afterLate = m.afterLate || *it == "late";
    }
    return m;
}

InputEvent PointerAt(PointerPhase phase, Vec2 at, int id) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.value = {at, 0.0f};
    e.id = id;
    e.screenSize = {1280.0f, 720.0f};
    return e;
}

InputEvent KeyEvent(const char* key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = key;
    e.down = down;
    return e;
}

// A button in the middle of a 1280x720 screen, a probe and a pilot; the
// engine's queued input goes through a router, as the window's does.
class Scene {
public:
    explicit Scene(const std::string& name) {
        root_ = std::filesystem::temp_directory_path() / ("busline-input-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(root_);
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = root_, .echoLog = false});
        engine->input().SetHandler([this](const InputEvent& e) { router.Handle(*engine, e); });
        World& world = engine->world();
        world.Create("EventSystem").AddComponent<EventSystem>();
        GameObject& canvas = world.Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<FocusScope>();
        GameObject& ok = world.Create("Ok", &canvas.transform());
        auto& rect = ok.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.sizeDelta = {200.0f, 100.0f};
        ok.AddComponent<Image>();
        button = &ok.AddComponent<Button>();
        button->onClickListeners.push_back([this] { trace.push_back("click"); });
        GameObject& probe = world.Create("Probe");
        probe.AddComponent<PhaseProbe>().trace = &trace;
        pilot = &probe.AddComponent<PressingPilot>();
        pilot->button = button;
        engine->Tick(1.0f / 60.0f);  // everything started
        trace.clear();
    }
    ~Scene() {
        engine.reset();
        std::filesystem::remove_all(root_);
    }

    // Two fixed steps' worth.
    void Frame() { engine->Tick(2.0f / 60.0f); }

    InputRouter router;
    std::unique_ptr<Engine> engine;
    Button* button = nullptr;
    PressingPilot* pilot = nullptr;
    Trace trace;

private:
    std::filesystem::path root_;
};

TEST(InputTiming, DeviceInputAndThePilotActAtTheSameMomentOfTheTick) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
    };
    const Vec2 middle{640.0f, 360.0f};
    const Case cases[] = {
        {"a click", {PointerAt(PointerPhase::Down, middle, EventSystem::kMouse), PointerAt(PointerPhase::Up, middle, EventSystem::kMouse)}},
        {"a tap", {PointerAt(PointerPhase::Down, middle, 0), PointerAt(PointerPhase::Up, middle, 0)}},
        {"Enter on the focused button", {KeyEvent("Return", true), KeyEvent("Return", false)}},
    };
    Scene piloted("pilot");
    piloted.pilot->pressNow = true;
    piloted.Frame();
    const Moment pilots = MomentOf(piloted.trace, "click");
    EXPECT_EQ(pilots.fixedBefore, 2);
    EXPECT_FALSE(pilots.afterLate);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.what);
        for (const InputEvent& e : c.events) scene.engine->input().Push(e);
        EXPECT_TRUE(scene.trace.empty()) << "nothing runs between the frames";
        scene.Frame();
        const Moment device = MomentOf(scene.trace, "click");
        EXPECT_EQ(device.fixedBefore, pilots.fixedBefore) << "after the frame's fixed steps, as the pilot's";
        EXPECT_EQ(device.updatesBefore, 0) << "before any Update";
        EXPECT_FALSE(device.afterLate);
        EXPECT_EQ(scene.engine->input().pending(), 0u);
    }
}

// A held key reaches the physics steps when an autopilot's axis would: from
// the frame after the one that saw it in Update.
TEST(InputTiming, AHeldKeyIsSeenFromUpdateOnLikeThePilotsInput) {
    Scene scene("held");
    scene.engine->input().Push(KeyEvent("Z", true));
    scene.Frame();
    scene.Frame();
    const Trace want{"fixed", "fixed", "update held", "late", "fixed held", "fixed held", "update held", "late"};
    EXPECT_EQ(scene.trace, want);
}

// A windowed session's clicks are recorded where the tick delivered them and
// replayed there: the replay's click comes at the recorded moment.
TEST(InputTiming, AReplayPutsARecordedClickBackAtItsMomentOfTheTick) {
    const Vec2 middle{640.0f, 360.0f};
    std::string tape;
    Moment recorded;
    {
        Scene scene("record");
        ReplayHeader header;
        header.gameVersion = "test";
        ReplayRecorder recorder(*scene.engine, header);
        for (int frame = 0; frame < 3; ++frame) {
            if (frame == 1) {
                scene.engine->input().Push(PointerAt(PointerPhase::Down, middle, EventSystem::kMouse));
                scene.engine->input().Push(PointerAt(PointerPhase::Up, middle, EventSystem::kMouse));
                scene.engine->input().Push(KeyEvent("Z", true));
            }
            recorder.BeginFrame(2.0f / 60.0f);
            scene.Frame();
        }
        recorded = MomentOf(scene.trace, "click");
        tape = recorder.Finish(0);
    }
    Scene scene("replay");
    ReplayPlayer player(*scene.engine, ReplayReader(tape, "test.replay"));
    while (const std::optional<float> delta = player.BeginFrame({})) scene.engine->Tick(*delta);
    EXPECT_EQ(MomentOf(scene.trace, "click"), recorded);
    EXPECT_EQ(recorded.updatesBefore, 1) << "in the second frame, before its Update";
    EXPECT_EQ(std::count(scene.trace.begin(), scene.trace.end(), "fixed held"), 2) << "the key held from the second frame's Update on";
}

}  // namespace
}  // namespace busline::test
