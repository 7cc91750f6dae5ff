#pragma once
#include <string>

#include "core/FieldCodec.h"
#include "roads/RoadMap.h"

namespace busline {

class AssetDatabase;

// Reads and checks a road description. Every fault throws LoadError naming
// the file and the JSON path ("maps/City.json: /roads/3/to: ...").
class RoadMapLoader {
public:
    static std::string PathOf(const std::string& name) { return "maps/" + name + ".json"; }
    static RoadMap Load(AssetDatabase& assets, const std::string& name);
    static RoadMap Parse(const Json& document, const std::string& fileForErrors);

private:
    static void Check(const RoadMap& map, const std::string& file);
};

}  // namespace busline
