/*
 * Holds an empty catalogue: Build returns nullopt for every name and Names lists nothing.
 */
#include "gfx/CityMeshes.h"

namespace busline {

std::optional<MeshData> CityMeshes::Build(std::string_view) { return std::nullopt; }

const std::vector<std::string>& CityMeshes::Names() {
    static const std::vector<std::string> names;
    return names;
}

}  // namespace busline
