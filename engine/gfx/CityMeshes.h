#pragma once
#include <optional>
#include <string_view>
#include <vector>
#include <string>

#include "gfx/MeshData.h"

namespace busline {

// The city's unit meshes (trees, street furniture, building kinds).
class CityMeshes {
public:
    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace busline
