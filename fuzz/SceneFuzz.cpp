// Scene and template files: any bytes give objects or a LoadError, nothing else.
#include "FuzzInput.h"

#include <memory>

#include "GameTypes.h"
#include "core/AssetDatabase.h"
#include "core/Engine.h"
#include "core/SceneBuilder.h"

namespace {

// The shipped assets, so template and asset names in an input resolve as in the game.
busline::Engine& TheEngine() {
    static const std::unique_ptr<busline::Engine> engine = [] {
        auto e = std::make_unique<busline::Engine>(busline::EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        busline::RegisterGameTypes(e->types());
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    busline::Engine& engine = TheEngine();
    try {
        const busline::Json doc = busline::ParseJsonText(busline::fuzz::Text(data, size), "fuzz/scene.json");
        busline::SceneBuilder(engine, "fuzz/scene.json").BuildScene(doc);
    } catch (const busline::LoadError&) {
    }
    engine.log().Clear();
    return 0;
}
