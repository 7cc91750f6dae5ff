// Cost of one frame of a town scene (~500 mesh renderers plus a HUD):
// reading the world, and reading plus submitting the GL commands (no
// glFinish, so GPU time is excluded), at each quality level.
// BUSLINE_GFX_SHOT=<file.png> also saves what the scene looks like.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gfx/WindowApp.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RenderTypes.h"
#include "sky/Sky.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using namespace busline;

namespace {

struct Town {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowApp> app;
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

void BuildScene(Town& t) {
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

Town& SharedTown() {
    static Town town = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Town t;
        t.engine = std::make_unique<Engine>(EngineConfig{.echoLog = false});
        InstallRenderState(*t.engine);
        t.app = std::make_unique<WindowApp>();
        WindowAppOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.hidden = true;
        if (!t.app->Open(*t.engine, options)) {
            std::fprintf(stderr, "bench_gfx: no GL context: %s\n", t.app->lastError().c_str());
            std::exit(1);
        }
        BuildScene(t);
        return t;
    }();
    return town;
}

// Reading the world into a frame's draw list only.
void BM_GatherScene(benchmark::State& state) {
    Town& t = SharedTown();
    const Vec2 size = t.app->drawableSize();
    std::size_t items = 0;
    for (auto _ : state) items = t.app->renderer().Gather(*t.engine, size).opaque.size();
    state.counters["renderers"] = t.renderers;
    state.counters["visible"] = static_cast<double>(items);
}
BENCHMARK(BM_GatherScene)->Unit(benchmark::kMicrosecond);

// Gather plus GL submission; the swap (where the driver catches up) is not timed.
void BM_DrawFrame(benchmark::State& state) {
    Town& t = SharedTown();
    QualitySettings::Of(*t.engine).SetQualityLevel(static_cast<int>(state.range(0)));
    const Vec2 size = t.app->drawableSize();
    t.app->Frame(*t.engine);  // warm caches: meshes, glyphs
    FrameStats stats;
    for (auto _ : state) {
        stats = t.app->renderer().Draw(*t.engine, size);
        state.PauseTiming();
        t.app->window().Swap();
        state.ResumeTiming();
    }
    state.counters["renderers"] = t.renderers;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["uiDrawCalls"] = stats.uiDrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.SetLabel(QualitySettings::Of(*t.engine).current().name);
}
BENCHMARK(BM_DrawFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Town& t = SharedTown();
    std::printf("GL: %s\n", t.app->window().glDescription().c_str());
    if (const char* shot = std::getenv("BUSLINE_GFX_SHOT")) t.app->SaveScreenshot(*t.engine, shot);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    t.app.reset();
    return 0;
}
