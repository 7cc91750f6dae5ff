// One frame of the generated city as the chase camera sees it, by day and at
// night: draw calls and triangles are what the city costs the renderer.
// BUSLINE_CITY_SHOT=<prefix> also saves each view as <prefix>-<view>.png.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gfx/RenderWindow.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "render/RenderTypes.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadsTypes.h"
#include "sky/Sky.h"

namespace busline {
namespace {

struct CityView {
    const char* name;
    Vec3 eye;
    Vec3 euler;  // degrees: pitch, yaw
    float hour;
};

// Behind a bus on South Avenue (the first stop), over the junction at the
// harbour loop, over the roundabout, the whole town from above, and the
// street view at night.
const CityView kViews[] = {
    {"street", {-200.0f, 7.0f, -1.75f}, {12.0f, 90.0f, 0.0f}, 15.0f},
    {"junction", {-330.0f, 25.0f, -30.0f}, {30.0f, 45.0f, 0.0f}, 15.0f},
    {"roundabout", {-55.0f, 28.0f, 245.0f}, {28.0f, 45.0f, 0.0f}, 15.0f},
    {"overview", {0.0f, 160.0f, -260.0f}, {32.0f, 0.0f, 0.0f}, 15.0f},
    {"night", {-200.0f, 7.0f, -1.75f}, {12.0f, 90.0f, 0.0f}, 21.0f},
};

struct CityScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderWindow> view;
    Transform* camera = nullptr;
    Sky* sky = nullptr;
};

CityScene& SharedCity() {
    static CityScene scene = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        CityScene s;
        s.engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        InstallRenderState(*s.engine);
        // The first-frame bench uploads the city's meshes again from their data.
        MeshStore::Of(*s.engine).KeepUploaded();
        RegisterRoadsTypes(s.engine->types());
        s.view = std::make_unique<RenderWindow>();
        RenderWindowOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.hidden = true;
        if (!s.view->Open(*s.engine, options)) {
            std::fprintf(stderr, "bench_roads: no GL context: %s\n", s.view->lastError().c_str());
            std::exit(1);
        }
        World& w = s.engine->world();
        GameObject& cam = w.Create("Camera");
        cam.setTag("MainCamera");
        cam.AddComponent<Camera>();
        s.camera = &cam.transform();
        s.sky = &w.Create("Sky").AddComponent<Sky>();
        GameObject& sun = w.Create("Sun");
        sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<Light>();
        auto root = std::make_unique<GameObject>("City");
        root->AddComponent<RoadNetwork>();
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(root));
        w.Adopt(std::move(tree));
        return s;
    }();
    return scene;
}

void Show(CityScene& s, const CityView& view) {
    s.camera->setPosition(view.eye);
    s.camera->setEulerAngles(view.euler);
    s.sky->timeOfDay = view.hour;
    s.engine->Tick(1.0f / 60.0f);  // starts and updates whatever follows the sky
}

void BM_DrawCityFrame(benchmark::State& state) {
    CityScene& s = SharedCity();
    const CityView& view = kViews[state.range(0)];
    Show(s, view);
    const Vec2 size = s.view->drawableSize();
    s.view->Present(*s.engine, false);  // uploads the meshes
    FrameStats stats;
    for (auto _ : state) {
        stats = s.view->renderer().Draw(*s.engine, size);
        state.PauseTiming();
        s.view->window().Swap();
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.SetLabel(view.name);
}
BENCHMARK(BM_DrawCityFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The first frame after loading: every city mesh in view goes to the GPU.
void BM_FirstCityFrame(benchmark::State& state) {
    CityScene& s = SharedCity();
    Show(s, kViews[3]);
    MeshStore& store = MeshStore::Of(*s.engine);
    std::vector<const MeshRenderer*> renderers;
    for (const MeshRenderer* r : s.engine->world().FindObjectsOfType<MeshRenderer>(true))
        if (store.Find(r->mesh)) renderers.push_back(r);
    const Vec2 size = s.view->drawableSize();
    std::size_t vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vertices = 0;
        for (const MeshRenderer* r : renderers) {
            MeshData copy = store.Find(r->mesh)->mesh;  // a new version: uploaded again
            vertices += copy.vertices.size();
            store.Add(r->mesh, std::move(copy));
        }
        state.ResumeTiming();
        s.view->renderer().Draw(*s.engine, size);
        state.PauseTiming();
        s.view->window().Swap();
        state.ResumeTiming();
    }
    state.counters["meshes"] = static_cast<double>(renderers.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_FirstCityFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

void SaveCityShots(const std::string& prefix) {
    CityScene& s = SharedCity();
    for (const CityView& view : kViews) {
        Show(s, view);
        s.view->SaveScreenshot(*s.engine, prefix + "-" + view.name + ".png");
    }
}

}  // namespace busline
