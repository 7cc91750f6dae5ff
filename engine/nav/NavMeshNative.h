#pragma once
// The Detour objects behind NavMesh. For the nav library's own sources and its
// benchmarks only: public headers never see Detour.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "nav/NavMesh.h"

namespace busline {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

// Every polygon gets this flag: Detour's default filter skips polygons with none.
inline constexpr unsigned short kWalkablePolyFlag = 0x01;

struct NavMesh::Impl {
    // Throws NavMeshError if the query cannot be set up.
    Impl(DetourMeshPtr detourMesh, float liftAboveGround, uint64_t inputHash);

    // Recast's surface sits one cell height above the ground it was built from.
    Vec3 ToDetour(const Vec3& ground) const { return {ground.x, ground.y + heightOffset, ground.z}; }
    Vec3 ToGround(const float* p) const { return {p[0], p[1] - heightOffset, p[2]}; }

    // Nearest polygon to a ground point; 0 when none is in the box. The point on it
    // comes back in Detour space.
    dtPolyRef FindPoly(const Vec3& ground, const Vec3& halfExtents, float* nearestDetour) const;

    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter filter;
    float heightOffset;
    uint64_t sourceHash;
};

struct NavMeshNative {
    static const NavMesh::Impl& Of(const NavMesh& navMesh) { return *navMesh.impl_; }
};

}  // namespace busline
