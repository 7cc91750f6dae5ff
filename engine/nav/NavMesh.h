#pragma once
// A built or loaded navmesh and the queries on it. Heights in and out are ground
// heights: the lift Recast gives its surface is taken off here.
//
// Queries share one search buffer, so use a NavMesh from one thread at a time.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace busline {

// A bake that cannot be read or written; the message names the file and the fault.
class NavMeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class NavPathStatus {
    Complete,  // ends at the requested point
    Partial,   // ends at the reachable point nearest to it
    Invalid,   // start or end is not near the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turning points, end

    float Length() const;
};

struct NavRaycastHit {
    bool hit = false;       // the ray left the mesh before its end
    Vec3 position{};        // where it stopped: the hit, or the end
    Vec3 normal{};          // of the edge hit, horizontal
    float distance = 0.0f;  // from the start, in the horizontal plane
};

class NavMesh {
public:
    // Half size of the box searched around a point for the mesh.
    static constexpr Vec3 kDefaultExtents{2.0f, 4.0f, 2.0f};

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    std::optional<Vec3> NearestPoint(const Vec3& point, const Vec3& halfExtents = kDefaultExtents) const;
    // True when the point is over the mesh and within tolerance of its height.
    bool IsOnMesh(const Vec3& point, float tolerance = 0.25f) const;
    NavPath FindPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents = kDefaultExtents) const;
    // Walks the mesh surface from `from` towards `to`; from must be on the mesh.
    NavRaycastHit Raycast(const Vec3& from, const Vec3& to) const;

    int TileCount() const;
    int PolygonCount() const;
    // The NavMeshBuilder::CacheKey of the input it was built from.
    uint64_t SourceHash() const;

    std::vector<std::byte> Serialize() const;
    // sourceName only labels error messages.
    static NavMesh Deserialize(std::span<const std::byte> bytes, std::string_view sourceName = "<memory>");
    // Writes beside the target and renames, so a failed save keeps the old file.
    void Save(const std::filesystem::path& path) const;
    static NavMesh Load(const std::filesystem::path& path);

    struct Impl;

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);

    friend class NavMeshBuilder;
    friend class Crowd;
    friend struct NavMeshNative;

    std::unique_ptr<Impl> impl_;
};

}  // namespace busline
