#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "platform/InputRouter.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline::test {

// A frame's moments as a trace, and a scene whose button the device, the
// pilot or a replay presses.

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

inline void PrintTo(const Moment& m, std::ostream* os) {
    *os << "after " << m.fixedBefore << " fixed steps and " << m.updatesBefore << " Updates" << (m.afterLate ? ", after LateUpdate" : "");
}

inline Moment MomentOf(const Trace& trace, const std::string& what) {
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

inline InputEvent PointerAt(PointerPhase phase, Vec2 at, int id) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.value = {at, 0.0f};
    e.id = id;
    e.screenSize = {1280.0f, 720.0f};
    return e;
}

inline InputEvent KeyEvent(const char* key, bool down) {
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

}  // namespace busline::test
