// The settings files, each through the loader the game calls: key bindings,
// render settings, application and gameplay settings. The first byte picks
// the file; a bad one is a LoadError or a logged fallback to the defaults.
#include "FuzzInput.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/Engine.h"
#include "frame/VELMGameplaySettings.h"
#include "frame/VELMSettings.h"
#include "platform/KeyBindings.h"
#include "render/RenderSettings.h"

namespace {

namespace fs = std::filesystem;

// The data folder of this run, removed again when the process exits.
class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("busline-fuzz-settings-" + std::to_string(::getpid()))) {
        fs::create_directories(path_ / "settings");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder() {
    static const ScratchFolder folder;
    return folder.path();
}

struct Target {
    const char* name;  // settings/<name>.json
    void (*load)(busline::Engine& engine);
};

const Target kTargets[] = {
    {"Bindings", [](busline::Engine& e) { busline::KeyBindings::Load(e.assets(), "Bindings"); }},
    {"Render", [](busline::Engine& e) { busline::RenderSettings::Of(e).Load(e, "Render"); }},
    {busline::VELMSettings::kAssetName, [](busline::Engine&) { busline::VELMSettings::Instance(); }},
    {busline::VELMGameplaySettings::kAssetName, [](busline::Engine&) { busline::VELMGameplaySettings::Instance(); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Target& target = kTargets[data[0] % std::size(kTargets)];
    const fs::path file = Folder() / "settings" / (std::string(target.name) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                   static_cast<std::streamsize>(size - 1));
    // A fresh engine each time (the current one, for Instance()): its asset database caches what it has read.
    busline::Engine engine({.assetsDir = Folder(), .echoLog = false});
    try {
        target.load(engine);
    } catch (const busline::LoadError&) {
    }
    return 0;
}
