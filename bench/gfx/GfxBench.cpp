// Cost of one frame at each quality level, in two worlds drawn through the
// same window: the real gameplay scene (the autopilot has driven the bus to
// the first stop and is boarding passengers) and a synthetic town of ~600
// mesh renderers under a small HUD.
//  - Gather: reading the world into the frame's draw lists, CPU only.
//  - Draw: gather plus submitting every GL command, without waiting for the
//    GPU (no glFinish; the swap is not timed either).
//  - Submit: the GL commands for a gathered frame alone (Draw less Gather).
//  - DrawFinished: the same followed by glFinish, so the GPU's share shows
//    apart (here the GPU is Mesa's software rasteriser on the same cores).
// Counters: scene draw calls, the mesh renderers they drew and how many of
// the calls were instanced batches, triangles, the shadow pass's apart, UI draws.
// BUSLINE_GFX_SHOT=<prefix> also saves <prefix>-gameplay-<level>.png, the
// gameplay frame in fog, rain, a lightning flash and at night, <prefix>-town.png,
// and the menus (<prefix>-menu.png, -showroom.png, -levels.png), printing the
// draws of each menu frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "gfx/RenderWindow.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RainEffect.h"
#include "render/RenderSettings.h"
#include "render/RenderTypes.h"
#include "render/RenderWorld.h"
#include "sky/Sky.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using namespace busline;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Town {
    std::unique_ptr<Engine> engine;
    int renderers = 0;
};

void Add(Town& t, const char* mesh, Vec3 position, Vec3 scale, Color color, float yaw = 0.0f) {
    GameObject& o = t.engine->world().Create(mesh);
    o.transform().setPosition(position);
    o.transform().setEulerAngles({0, yaw, 0});
    o.transform().setLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.ownMaterial().color = color;
    ++t.renderers;
}

void BuildTown(Town& t) {
    World& w = t.engine->world();
    GameObject& cam = w.Create("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 12, -50});
    cam.transform().setEulerAngles({15, 20, 0});
    cam.AddComponent<Camera>();
    w.Create("Sky").AddComponent<Sky>().timeOfDay = 15.0f;
    // A 10 x 10 grid of blocks: road tiles, a building and a tree per block, plus traffic and people.
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 10; ++z) {
            const Vec3 c{float(x - 5) * 20.0f, 0, float(z) * 20.0f};
            Add(t, "road", c + Vec3(0, 0.01f, 0), {8, 1, 20}, {1, 1, 1, 1});
            Add(t, "building", c + Vec3(9, 0, 0), {6, 8.0f + float((x * 7 + z * 3) % 12), 8}, {0.75f, 0.7f, 0.62f, 1});
            Add(t, "tree", c + Vec3(-6, 0, 4), {3, 6, 3}, {1, 1, 1, 1});
            Add(t, "person_torso", c + Vec3(-5, 1.2f, -4), {0.45f, 0.7f, 0.3f}, {0.2f, 0.3f, 0.7f, 1});
            Add(t, "person_head", c + Vec3(-5, 1.75f, -4), Vec3(0.25f), {0.9f, 0.75f, 0.6f, 1});
        }
    }
    for (int i = 0; i < 20; ++i) {
        const Vec3 c{float(i % 10 - 5) * 20.0f + 2.0f, 1.7f, float(i / 10) * 40.0f + 5.0f};
        Add(t, "bus_body", c, {2.5f, 3.0f, 12.0f}, {0.95f, 0.75f, 0.1f, 1});
        Add(t, "wheel", c + Vec3(-1.2f, -1.2f, 4), {0.3f, 1, 1}, {1, 1, 1, 1});
        Add(t, "wheel", c + Vec3(1.2f, -1.2f, 4), {0.3f, 1, 1}, {1, 1, 1, 1});
        Add(t, "wheel", c + Vec3(-1.2f, -1.2f, -4), {0.3f, 1, 1}, {1, 1, 1, 1});
        Add(t, "wheel", c + Vec3(1.2f, -1.2f, -4), {0.3f, 1, 1}, {1, 1, 1, 1});
        GameObject& lamp = w.Create("Headlight");
        lamp.transform().setPosition(c + Vec3(0, -0.5f, 6.2f));
        auto& light = lamp.AddComponent<Light>();
        light.type = LightType::Spot;
        light.range = 25.0f;
    }
    Add(t, "plane", {0, 0, 90}, {300, 1, 300}, {0.35f, 0.5f, 0.3f, 1});
    GameObject& canvas = w.Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        GameObject& label = w.Create("Label", &canvas.transform());
        auto& rt = label.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.anchoredPosition = {160, -40.0f - 50.0f * float(i)};
        rt.sizeDelta = {300, 44};
        label.AddComponent<Image>().color = {0, 0, 0, 0.5f};
        label.AddComponent<Text>().text = "Speed " + std::to_string(40 + i) + " km/h";
    }
}

// Loads the gameplay scene and lets the autopilot play until it boards at the first stop.
std::unique_ptr<Engine> PlayGameplay() {
    auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine->types());
    if (!engine->scenes().LoadSceneNow("Gameplay")) {
        std::fprintf(stderr, "bench_gfx: the Gameplay scene did not load\n");
        std::exit(1);
    }
    for (Sky* sky : engine->world().FindObjectsOfType<Sky>(true)) sky->timeOfDay = 15.0f;
    GameObject& driver = engine->world().Create("Autopilot");
    engine->world().DontDestroyOnLoad(driver);
    driver.AddComponent<Autopilot>();
    for (int i = 0; i < int(45.0f / kFrame); ++i) engine->Tick(kFrame);
    return engine;
}

// One window for both worlds: the renderer draws whichever engine it is handed.
struct Bench {
    Town town;
    std::unique_ptr<Engine> gameplay;
    std::unique_ptr<RenderWindow> view;
    Vec2 size{0.0f};
};

Bench& Shared() {
    static Bench bench = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Bench b;
        b.town.engine = std::make_unique<Engine>(EngineConfig{.echoLog = false});
        InstallRenderState(*b.town.engine);
        b.view = std::make_unique<RenderWindow>();
        RenderWindowOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.hidden = true;
        if (!b.view->Open(*b.town.engine, options)) {
            std::fprintf(stderr, "bench_gfx: no GL context: %s\n", b.view->lastError().c_str());
            std::exit(1);
        }
        BuildTown(b.town);
        b.gameplay = PlayGameplay();
        b.size = b.view->drawableSize();
        return b;
    }();
    return bench;
}

void Report(benchmark::State& state, Engine& engine, const FrameStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["instanced"] = stats.instancedBatches;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["shadowTris"] = static_cast<double>(stats.shadowTriangles);
    state.counters["uiDraws"] = stats.uiDrawCalls;
    state.SetLabel(QualitySettings::Of(engine).current().name);
}

void SetLevel(Engine& engine, benchmark::State& state) { QualitySettings::Of(engine).SetQualityLevel(static_cast<int>(state.range(0))); }

void Gather(benchmark::State& state, Engine& engine) {
    Bench& b = Shared();
    SetLevel(engine, state);
    std::size_t items = 0, casters = 0, settled = 0;
    for (auto _ : state) {
        const FrameScene& s = b.view->renderer().Gather(engine, b.size);
        items = s.opaque.size() + s.transparent.size();
        casters = s.casters.size();
        settled = s.settledCasters.size();
    }
    state.counters["visible"] = static_cast<double>(items);
    state.counters["casters"] = static_cast<double>(casters + settled);
    state.counters["settled"] = static_cast<double>(settled);
    state.SetLabel(QualitySettings::Of(engine).current().name);
}

void Draw(benchmark::State& state, Engine& engine, bool finish) {
    Bench& b = Shared();
    SetLevel(engine, state);
    b.view->renderer().Draw(engine, b.size);  // warm caches: meshes, glyphs, the shadow map
    glFinish();
    FrameStats stats;
    for (auto _ : state) {
        stats = b.view->renderer().Draw(engine, b.size);
        if (finish) glFinish();
        state.PauseTiming();
        if (!finish) glFinish();  // the GPU's backlog is not this frame's submit cost
        b.view->window().Swap();
        state.ResumeTiming();
    }
    Report(state, engine, stats);
}

// The GL commands of one gathered frame; the world does not change between them.
void Submit(benchmark::State& state, Engine& engine) {
    Bench& b = Shared();
    SetLevel(engine, state);
    b.view->renderer().Draw(engine, b.size);
    glFinish();
    FrameStats stats;
    for (auto _ : state) {
        stats = b.view->renderer().Submit(engine, b.size);
        state.PauseTiming();
        glFinish();
        b.view->window().Swap();
        state.ResumeTiming();
    }
    Report(state, engine, stats);
}

void BM_GameplayGather(benchmark::State& state) { Gather(state, *Shared().gameplay); }
void BM_GameplaySubmit(benchmark::State& state) { Submit(state, *Shared().gameplay); }
void BM_GameplayDraw(benchmark::State& state) { Draw(state, *Shared().gameplay, false); }
void BM_GameplayDrawFinished(benchmark::State& state) { Draw(state, *Shared().gameplay, true); }

// The gameplay frame in heavy rain (High).
void BM_GameplayDrawRain(benchmark::State& state) {
    Engine& engine = *Shared().gameplay;
    GameObject& rain = engine.world().Create("BenchRain");
    rain.AddComponent<RainEffect>();
    Draw(state, engine, state.range(1) != 0);
    engine.world().DestroyImmediate(rain);
}

// Frames of play: the autopilot drives on between them (a tick each, not
// timed), so the bus, its wheels, the people and the camera move as in the
// game and the shadow pass redraws what they change.
void BM_GameplayPlaying(benchmark::State& state) {
    Bench& b = Shared();
    Engine& engine = *b.gameplay;
    SetLevel(engine, state);
    FrameStats stats;
    double shadowDraws = 0.0, kept = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Tick(kFrame);
        state.ResumeTiming();
        stats = b.view->renderer().Draw(engine, b.size);
        state.PauseTiming();
        glFinish();
        b.view->window().Swap();
        shadowDraws += stats.shadowDrawCalls;
        kept += stats.shadowKept ? 1.0 : 0.0;
        state.ResumeTiming();
    }
    Report(state, engine, stats);
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["shadowDrawsMean"] = shadowDraws / frames;
    state.counters["shadowKeptShare"] = kept / frames;
}

void BM_TownGather(benchmark::State& state) {
    Gather(state, *Shared().town.engine);
    state.counters["renderers"] = Shared().town.renderers;
}
void BM_TownDraw(benchmark::State& state) {
    Draw(state, *Shared().town.engine, false);
    state.counters["renderers"] = Shared().town.renderers;
}

BENCHMARK(BM_GameplayGather)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplaySubmit)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplayDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayDrawFinished)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayDrawRain)->Args({2, 0})->Args({2, 1})->ArgNames({"level", "finish"})->Unit(benchmark::kMillisecond);
// Last among the gameplay ones: it plays the world on.
BENCHMARK(BM_GameplayPlaying)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownGather)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The gameplay frame as each quality level draws it, then High in the
// weathers the game can set: fog, rain with fog and a lightning flash, night.
void SaveShots(Bench& b, const std::string& prefix) {
    Engine& engine = *b.gameplay;
    QualitySettings& quality = QualitySettings::Of(engine);
    auto shoot = [&](const std::string& name) {
        b.view->renderer().Draw(engine, b.size);
        b.view->SaveScreenshot(engine, prefix + "-gameplay-" + name + ".png");
    };
    for (int level = 0; level < 3; ++level) {
        quality.SetQualityLevel(level);
        shoot(quality.current().name);
    }
    // High again once the still city's shadow is kept between frames: the same picture.
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) b.view->renderer().Draw(engine, b.size);
    shoot("High-settled");
    Sky* sky = engine.world().FindObjectOfType<Sky>();
    RenderSettings& settings = RenderSettings::Of(engine);
    const bool fogWas = settings.fog;
    const float sunWas = sky ? sky->sunIntensity : 1.0f;
    settings.fog = true;
    settings.fogMode = FogMode::Exponential;
    settings.fogDensity = 0.0092f;
    if (sky) sky->sunIntensity = 0.15f;
    shoot("fog");
    GameObject& storm = engine.world().Create("BenchStorm");
    storm.AddComponent<RainEffect>();
    auto& bolt = storm.AddComponent<LightningEffect>();
    settings.fogDensity = 0.009f;
    shoot("rain");
    bolt.Flash();
    shoot("lightning");
    engine.world().DestroyImmediate(storm);
    settings.fog = fogWas;
    if (sky) {
        sky->sunIntensity = sunWas;
        sky->timeOfDay = 21.0f;
        engine.Tick(kFrame);  // lamps and lit windows follow the hour in their updates
        shoot("night");
        sky->timeOfDay = 15.0f;
    }
    b.view->SaveScreenshot(*b.town.engine, prefix + "-town.png");
}

// The main menu over the showroom's plaza with the daily reward on top, then
// closed, the showroom's vehicle card (the menu's Play pressed) and the level
// list, each after a steady while.
void SaveMenuShots(Bench& b, const std::string& prefix) {
    auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine->types());
    auto play = [&](float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) engine->Tick(kFrame);
    };
    auto shoot = [&](const std::string& name) {
        const FrameStats stats = b.view->renderer().Draw(*engine, b.size);
        std::printf("%s: %d UI draws, %d scene draws\n", name.c_str(), stats.uiDrawCalls, stats.drawCalls);
        b.view->SaveScreenshot(*engine, prefix + "-" + name + ".png");
    };
    auto press = [&](const char* path) {
        GameObject* o = engine->world().Find(path);
        Button* button = o ? o->GetComponent<Button>() : nullptr;
        if (button) button->Press();
        play(1.0f);
        return button != nullptr;
    };
    if (!engine->scenes().LoadSceneNow("MainMenu")) return;
    play(2.0f);
    shoot("menu-reward");
    if (press("DailyRewardDialogue/Card/Close")) shoot("menu");
    if (press("MainMenuCanvas/MainMenu/Play")) shoot("showroom");
    if (!engine->scenes().LoadSceneNow("LevelSelection")) return;
    play(2.0f);
    shoot("levels");
}

}  // namespace

int main(int argc, char** argv) {
    Bench& b = Shared();
    std::printf("GL renderer: %s\n", b.view->window().glDescription().c_str());
    std::printf("GL_RENDERER: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (const char* shot = std::getenv("BUSLINE_GFX_SHOT")) {
        SaveShots(b, shot);
        SaveMenuShots(b, shot);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.view.reset();
    return 0;
}
