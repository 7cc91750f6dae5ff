/*
 * Sets up what the graphics tests share: an engine over a temporary assets folder, hidden windows
 * on SDL's offscreen driver, and helpers that fill the world or measure a captured frame. The base
 * fixture makes the folder and the engine in its constructor, and SetUp of the derived one then
 * opens a window on that engine. The video driver is chosen before a window opens, and the loaded
 * libraries are pinned after it has opened. Teardown runs the other way round.
 */
#include "GfxFixture.h"
#include "GlRequired.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderTypes.h"
#include "sky/SkyTypes.h"
#include "ui/UiTypes.h"

namespace busline::test {

// The final 1 replaces a driver already set in the environment.
void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

void KeepLoadedLibrariesMapped() {
    // Visits each loaded object. Only names that are absolute paths are reopened, which leaves out
    // entries without a file, such as the main program's empty name.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD only raises the flags of a library already loaded; the
            // handle is never closed, on purpose.
            if (info->dlpi_name && info->dlpi_name[0] == '/') dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk at this library.
            return 0;
        },
        nullptr);
}

std::unique_ptr<Window> OpenHiddenWindow(GlApi api) {
    UseOffscreenVideo();
    auto window = std::make_unique<Window>();
    WindowOptions options;
    options.width = options.height = 64;
    options.hidden = true;
    options.api = api;
    if (!window->Open(options)) return nullptr;
    KeepLoadedLibrariesMapped();
    return window;
}

EngineFixture::EngineFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        // Names of parameterized tests contain slashes, which would turn the one folder into
        // nested ones.
        if (c == '/') c = '_';
    }
    // Process id and test name together keep tests that run at the same time in separate folders.
    root = std::filesystem::temp_directory_path() / ("busline-gfx-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = root, .echoLog = false});
    RegisterRenderTypes(engine_->types());
    RegisterUiTypes(engine_->types());
    RegisterSkyTypes(engine_->types());
    InstallRenderState(*engine_);
}

EngineFixture::~EngineFixture() {
    // The engine goes before the folder it reads from. In a GfxFixture the window is already gone
    // by now, because members of the derived class are destroyed first.
    engine_.reset();
    std::filesystem::remove_all(root);
}

void EngineFixture::Write(const std::string& relative, const std::string& text) {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the text byte for byte, and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

GameObject& EngineFixture::AddCamera(Vec3 position, Vec3 eulerDegrees, const std::string& tag) {
    GameObject& o = world().Create("Camera");
    o.setTag(tag);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(eulerDegrees);
    o.AddComponent<Camera>();
    return o;
}

GameObject& EngineFixture::AddBox(const std::string& name, Vec3 position, Color color, Vec3 scale, const std::string& mesh) {
    GameObject& o = world().Create(name);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.ownMaterial().color = color;
    return o;
}

void GfxFixture::SetUp() {
    UseOffscreenVideo();
    view = std::make_unique<RenderWindow>();
    RenderWindowOptions options;
    options.window.width = 320;
    options.window.height = 240;
    options.window.hidden = true;
    // The macro returns from SetUp whether it skips or fails, so the next line runs only with an
    // open window, and GoogleTest leaves out the test body.
    if (!view->Open(engine(), options)) BUSLINE_NO_GL(view->lastError());
    KeepLoadedLibrariesMapped();
}

bool GfxFixture::Reopen(int width, int height) {
    // Destroys the old window first; the assignment alone would build the new one while the old
    // still existed.
    view.reset();
    view = std::make_unique<RenderWindow>();
    RenderWindowOptions options;
    options.window.width = width;
    options.window.height = height;
    options.window.hidden = true;
    const bool ok = view->Open(engine(), options);
    // Records the failure but goes on, so the caller has to stop on false: the view then holds a
    // window that did not open.
    EXPECT_TRUE(ok) << view->lastError();
    if (ok) KeepLoadedLibrariesMapped();
    return ok;
}

// Steps through four bytes a pixel and leaves out alpha: a single pixel of 30, 60, 90 gives 60. An
// empty frame gives 0 and avoids dividing by no pixels.
double MeanBrightness(const CapturedFrame& frame) {
    double sum = 0.0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) sum += (frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2]) / 3.0;
    return frame.rgba.empty() ? 0.0 : sum / double(frame.rgba.size() / 4);
}

}  // namespace busline::test
