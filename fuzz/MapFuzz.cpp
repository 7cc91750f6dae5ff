// Road description files: any bytes give a checked map or a LoadError, in bounded time and memory.
#include "FuzzInput.h"

#include "core/AssetDatabase.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const busline::Json doc = busline::ParseJsonText(busline::fuzz::Text(data, size), "fuzz/map.json");
        const busline::RoadLayout layout(busline::RoadMapLoader::Parse(doc, "fuzz/map.json"));
    } catch (const busline::LoadError&) {
    }
    return 0;
}
