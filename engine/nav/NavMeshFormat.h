#pragma once
// The bake file: a small header, the Detour tiles as they are, and a checksum
// of all of it at the end.
// Native byte order: bakes are a local cache, rebuilt when the key changes.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "nav/NavMeshNative.h"

namespace busline {

struct BakeContents {
    DetourMeshPtr mesh;
    float heightOffset = 0.0f;
    uint64_t sourceHash = 0;
};

std::vector<std::byte> EncodeBake(const dtNavMesh& mesh, float heightOffset, uint64_t sourceHash);

// Throws NavMeshError naming sourceName for truncated, corrupt or foreign data.
BakeContents DecodeBake(std::span<const std::byte> bytes, std::string_view sourceName);

}  // namespace busline
