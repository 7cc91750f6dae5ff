/*
 * Answers nearest-point, path and ray queries on a Detour navmesh and stores the mesh as a bake
 * file. A query converts its ground positions to Detour space, finds the starting polygon through
 * FindPoly, and converts results back with the height lift removed. The mesh, query object,
 * filter, lift and source hash live together in Impl, so they move as one. Saving and loading go
 * through Serialize and Deserialize, which carry the lift and hash along with the mesh.
 */
#include "nav/NavMesh.h"

#include <glm/gtc/type_ptr.hpp>

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "nav/NavMeshFormat.h"
#include "nav/NavMeshNative.h"

namespace busline {

namespace {

// Enough for a walk across the whole city map.
constexpr int kQueryNodes = 32768;
// A corridor longer than this is cut at its far end, so FindPath reports it as partial.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;

}  // namespace

NavMesh::Impl::Impl(DetourMeshPtr detourMesh, float liftAboveGround, uint64_t inputHash)
    : mesh(std::move(detourMesh)), query(dtAllocNavMeshQuery()), heightOffset(liftAboveGround), sourceHash(inputHash) {
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        throw NavMeshError("navmesh: cannot set up the path query");
    }
    // Detour passes a polygon only if it has an included flag, so polygons baked with flags 0 are
    // invisible to these queries.
    filter.setIncludeFlags(kWalkablePolyFlag);
    filter.setExcludeFlags(0);
}

// Returns 0 when no walkable polygon lies in the box. Detour then leaves nearestDetour unwritten,
// so callers must test the reference before reading the point.
dtPolyRef NavMesh::Impl::FindPoly(const Vec3& ground, const Vec3& halfExtents, float* nearestDetour) const {
    const Vec3 center = ToDetour(ground);
    dtPolyRef ref = 0;
    query->findNearestPoly(glm::value_ptr(center), glm::value_ptr(halfExtents), &filter, &ref, nearestDetour);
    return ref;
}

// Sums the straight legs, so corners (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11. An invalid path
// has no corners and gives 0.
float NavPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to destroy
// it.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& point, const Vec3& halfExtents) const {
    float nearest[3];
    if (!impl_->FindPoly(point, halfExtents, nearest)) return std::nullopt;
    return impl_->ToGround(nearest);
}

bool NavMesh::IsOnMesh(const Vec3& point, float tolerance) const {
    // Search a little wider than the tolerance, then judge by the exact offset.
    const Vec3 extents(tolerance + 0.1f);
    float nearest[3];
    if (!impl_->FindPoly(point, extents, nearest)) return false;
    const Vec3 onMesh = impl_->ToGround(nearest);
    const float horizontal = glm::distance(Vec2(onMesh.x, onMesh.z), Vec2(point.x, point.z));
    // Beyond the mesh edge the nearest point is pulled sideways onto the edge, so a horizontal gap
    // means the point is not over the mesh. The height test then rejects what only the wider
    // search box let in.
    return horizontal < 1e-3f && std::abs(onMesh.y - point.y) <= tolerance;
}

// Finds a corridor of polygons first, then pulls a straight line through it to get the corners.
// The early returns leave the default status, Invalid, with no corners.
NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to, const Vec3& halfExtents) const {
    NavPath path;
    float start[3], end[3];
    const dtPolyRef startRef = impl_->FindPoly(from, halfExtents, start);
    const dtPolyRef endRef = impl_->FindPoly(to, halfExtents, end);
    if (!startRef || !endRef) return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    const dtStatus status =
        impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;

    // Both tests matter: a corridor cut by the buffer does not end in endRef, and Detour flags a
    // search that never reached the goal.
    const bool complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The goal lies outside a partial corridor, so the end is moved to the closest point on the
    // last polygon reached before corners are computed.
    if (!complete) impl_->query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    impl_->query->findStraightPath(start, end, polys.data(), polyCount, corners.data(), nullptr, nullptr, &cornerCount,
                                   kMaxCorners);
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(impl_->ToGround(&corners[i * 3]));
    return path;
}

NavRaycastHit NavMesh::Raycast(const Vec3& from, const Vec3& to) const {
    NavRaycastHit result;
    float start[3];
    const dtPolyRef startRef = impl_->FindPoly(from, kDefaultExtents, start);
    // With no mesh under the start the ray counts as blocked at once, with distance 0 and a zero
    // normal.
    if (!startRef) {
        result.hit = true;
        result.position = from;
        return result;
    }
    const Vec3 end = impl_->ToDetour(to);
    float t = 0.0f, normal[3] = {0.0f, 0.0f, 0.0f};
    dtPolyRef visited[kMaxPathPolys];
    int visitedCount = 0;
    impl_->query->raycast(startRef, start, glm::value_ptr(end), &impl_->filter, &t, normal, visited, &visitedCount,
                          kMaxPathPolys);

    const Vec3 startPos = impl_->ToGround(start);
    result.hit = t < 1.0f;  // Detour reports FLT_MAX when the end is reached
    const float fraction = result.hit ? t : 1.0f;
    // Detour's t is a fraction of the ray, measured here from the snapped start: from (0,0,0) to
    // (8,0,0), t = 0.25 stops at (2,0,0).
    result.position = startPos + (to - startPos) * fraction;
    result.normal = Vec3(normal[0], normal[1], normal[2]);
    result.distance = glm::distance(Vec2(startPos.x, startPos.z), Vec2(result.position.x, result.position.z));

    // The ray runs in the horizontal plane; put the stop point back on the surface.
    float height = 0.0f;
    const Vec3 stop = impl_->ToDetour(result.position);
    // The last visited polygon holds the stop point. If its height cannot be read, the
    // interpolated height stays.
    if (visitedCount > 0 &&
        dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], glm::value_ptr(stop), &height))) {
        result.position.y = height - impl_->heightOffset;
    }
    return result;
}

int NavMesh::TileCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    // getMaxTiles gives the number of slots, not of tiles; a slot without a header is empty.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

uint64_t NavMesh::SourceHash() const { return impl_->sourceHash; }

std::vector<std::byte> NavMesh::Serialize() const {
    return EncodeBake(*impl_->mesh, impl_->heightOffset, impl_->sourceHash);
}

NavMesh NavMesh::Deserialize(std::span<const std::byte> bytes, std::string_view sourceName) {
    BakeContents contents = DecodeBake(bytes, sourceName);
    return NavMesh(std::make_unique<Impl>(std::move(contents.mesh), contents.heightOffset, contents.sourceHash));
}

// Writes a sibling such as city.nav.tmp for city.nav, so the rename stays within one directory.
// The inner scope closes the stream before the rename.
void NavMesh::Save(const std::filesystem::path& path) const {
    const std::vector<std::byte> bytes = Serialize();
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors still held in the stream's buffer.
        out.flush();
        if (!out) {
            // errno is read first because closing and removing the file may overwrite it.
            const std::string reason = std::strerror(errno);
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw NavMeshError("navmesh bake '" + path.string() + "': cannot write (" + reason + ")");
        }
    }
    // The target is touched only here, once the new bytes are written out. The error_code
    // overloads let a failure surface as NavMeshError instead of a filesystem exception.
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw NavMeshError("navmesh bake '" + path.string() + "': cannot replace (" + error.message() + ")");
    }
}

NavMesh NavMesh::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw NavMeshError("navmesh bake '" + path.string() + "': cannot open (" + std::strerror(errno) + ")");
    std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw NavMeshError("navmesh bake '" + path.string() + "': read error");
    return Deserialize(std::as_bytes(std::span(raw)), path.string());
}

}  // namespace busline
