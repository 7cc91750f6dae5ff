/*
 * Gives each test its own engine over its own temporary folder, removed afterwards. Tests write
 * asset files and build canvases and rectangles through the helpers.
 */
#include "UiFixture.h"

#include <unistd.h>

#include "audio/AudioTypes.h"
#include "render/RenderTypes.h"
#include "ui/UiTypes.h"

namespace busline::test {

UiFixture::UiFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, which would otherwise make nested folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    root = std::filesystem::temp_directory_path() / ("busline-ui-" + std::to_string(::getpid()) + "-" + name);
    // Clears anything left by an earlier run that had the same process id.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = root, .echoLog = false});
    RegisterUiTypes(engine_->types());
    RegisterAudioTypes(engine_->types());
    RegisterRenderTypes(engine_->types());
}

UiFixture::~UiFixture() {
    // The engine goes first, so it never outlives its assets folder.
    engine_.reset();
    std::filesystem::remove_all(root);
}

void UiFixture::Write(const std::string& relative, const std::string& text) {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // test loads it.
    std::ofstream(path, std::ios::binary) << text;
}

GameObject& UiFixture::MakeCanvas(const std::string& name, int sortingOrder, float match) {
    GameObject& o = world().Create(name);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.matchWidthOrHeight = match;
    return o;
}

GameObject& UiFixture::MakeRect(const std::string& name, GameObject& parent, Vec2 center, Vec2 size) {
    GameObject& o = world().Create(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    // Both anchors sit at the parent's bottom-left corner, so center is measured from there.
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    return o;
}

}  // namespace busline::test
