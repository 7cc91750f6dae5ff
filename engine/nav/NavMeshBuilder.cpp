/*
 * Builds a tiled Detour navmesh from walkable and obstacle triangles using Recast. MakeGrid lays a
 * tile grid over the bounds of both sets, and BinTriangles lists the triangles that each tile
 * needs, including those in its border. TileBuilder then takes one tile at a time from triangles
 * to heightfield, regions, contours and polygons, and packs the result as Detour data. Build adds
 * each packed tile to the mesh, which takes ownership of it. Settings are checked once in the
 * constructor, and the stages after it rely on that.
 */
#include "nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "nav/Fnv1a.h"
#include "nav/NavMeshNative.h"

namespace busline {

namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Detour's own limit per polygon; dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxTileBits = 14;  // leaves at least 256 polygons a tile in a 32-bit reference

// One deleter for every Recast object, chosen by pointer type. The byte buffer uses dtFree because
// dtCreateNavMeshData allocates it with Detour's allocator.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(unsigned char* p) const { dtFree(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Starts inside out so the first vertex sets both corners. Adding an empty soup changes nothing,
// which lets MakeGrid add obstacles even when there are none.
struct Bounds {
    Vec3 min{FLT_MAX};
    Vec3 max{-FLT_MAX};

    void Add(const TriangleSoup& soup) {
        for (const Vec3& v : soup.vertices) {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
    }
};

// The layout shared by binning and tile building. Both must use the same border, or a tile would
// rasterise its edge without the triangles lying there.
struct TileGrid {
    Vec3 origin;
    float tileWorld;  // metres per tile side
    int tileCells;
    int columns;
    int rows;
    int borderCells;
    float minY, maxY;
};

// For each tile, the triangles whose footprint touches it or its border.
using TileBins = std::vector<std::vector<int>>;

// Works on each triangle's bounding box widened by margin, so it may list a triangle that misses a
// tile but does not drop one that touches it. With 32 m tiles from origin 0 and a 2 m margin, a
// triangle spanning x 33 to 40 covers 31 to 42 and lands in columns 0 and 1.
TileBins BinTriangles(const TriangleSoup& soup, const TileGrid& grid, float margin) {
    TileBins bins(static_cast<std::size_t>(grid.columns) * grid.rows);
    auto cell = [&](float world, float origin, int count) {
        // Clamping handles the outer rim: the margin can reach below column 0, and a vertex
        // exactly on the far bound computes to one past the last column.
        return std::clamp(static_cast<int>(std::floor((world - origin) / grid.tileWorld)), 0, count - 1);
    };
    for (std::size_t t = 0; t < soup.TriangleCount(); ++t) {
        Vec3 lo{FLT_MAX}, hi{-FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = soup.vertices[soup.indices[t * 3 + k]];
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        const int x0 = cell(lo.x - margin, grid.origin.x, grid.columns);
        const int x1 = cell(hi.x + margin, grid.origin.x, grid.columns);
        const int z0 = cell(lo.z - margin, grid.origin.z, grid.rows);
        const int z1 = cell(hi.z + margin, grid.origin.z, grid.rows);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                bins[static_cast<std::size_t>(z) * grid.columns + x].push_back(static_cast<int>(t));
        }
    }
    return bins;
}

// The indices still point into the soup's full vertex array, so Recast gets that array whole and
// nothing is renumbered.
std::vector<int> GatherIndices(const TriangleSoup& soup, const std::vector<int>& triangles) {
    std::vector<int> indices;
    indices.reserve(triangles.size() * 3);
    for (int t : triangles) {
        for (int k = 0; k < 3; ++k)
            indices.push_back(static_cast<int>(soup.indices[static_cast<std::size_t>(t) * 3 + k]));
    }
    return indices;
}

const float* Floats(const TriangleSoup& soup) { return &soup.vertices.data()->x; }

// Runs the Recast stages for one tile per Build call. It holds references only, so the settings,
// input and grid must outlive it. The current tile's coordinates are members because Config, Pack
// and Fail all read them.
class TileBuilder {
public:
    TileBuilder(const NavMeshSettings& settings, const NavMeshInput& input, const TileGrid& grid)
        : settings_(settings), input_(input), grid_(grid) {}

    // Detour tile data, or empty when nothing walkable falls in the tile.
    RecastPtr<unsigned char> Build(int tx, int tz, const std::vector<int>& walkable, const std::vector<int>& obstacles,
                                   int maxPolys, int* dataSize) {
        // Set before anything can fail, since Fail names the tile from these.
        tx_ = tx;
        tz_ = tz;
        const rcConfig cfg = Config();
        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        Require(solid && rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
                "heightfield");
        Rasterize(cfg, *solid, walkable, obstacles);
        // This filter can make a span walkable when it lies within climbing height of a walkable
        // one below. The next two only take walkability away, so they run afterwards to judge
        // those spans as well.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

        RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
        Require(compact && rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact),
                "compact heightfield");
        // The compact field now holds what later stages need, so the large heightfield is freed
        // early to lower peak memory.
        solid.reset();
        // Shrinks the walkable area by the agent's radius, so an agent's centre can follow the
        // mesh edge without its body entering a wall.
        Require(rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *compact), "erosion");
        // rcBuildRegions grows its regions from these distances, so this must come first.
        Require(rcBuildDistanceField(&ctx_, *compact), "distance field");
        Require(rcBuildRegions(&ctx_, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        Require(contours && rcBuildContours(&ctx_, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
                "contours");
        // Not an error: erosion and filtering may leave nothing to stand on, and Build skips a
        // null tile.
        if (contours->nconts == 0) return nullptr;
        RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
        Require(polys && rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *polys), "polygon mesh");
        RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
        Require(detail && rcBuildPolyMeshDetail(&ctx_, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                                *detail),
                "detail mesh");
        if (polys->npolys == 0) return nullptr;
        // Polygon indices share the bits of a reference with tile indices, so a tile above
        // maxPolys could not be addressed.
        if (polys->npolys > maxPolys) Fail("has more polygons than a tile may hold; lower tileSize");
        return Pack(*polys, *detail, dataSize);
    }

private:
    // Converts metres to cells for the current tile, with bounds that include the border.
    rcConfig Config() const {
        const NavMeshSettings& s = settings_;
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
        // Rounding goes against the agent: height and radius up, climb down. With 0.3 m cells a
        // 0.5 m radius becomes 2 cells, or 0.6 m; with 0.2 m cell height a 0.5 m climb becomes 2
        // cells, or 0.4 m.
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
        cfg.maxSimplificationError = s.maxSimplificationError;
        // Region sizes are given as a side in cells but Recast wants an area, so 8 becomes 64
        // cells.
        cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
        cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
        cfg.maxVertsPerPoly = kMaxVertsPerPoly;
        cfg.tileSize = grid_.tileCells;
        cfg.borderSize = grid_.borderCells;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        // Recast takes 0 as no height sampling inside polygons, and shorter sample distances than
        // 0.9 cells are mapped to it.
        cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
        cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

        // The bounds must match width and height in cells. With 0.5 m cells, 64 cells a tile and a
        // border of 3, tile 1 from origin 0 spans 30.5 to 65.5 m: 35 m, or 70 cells.
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = grid_.origin.x + static_cast<float>(tx_) * grid_.tileWorld - border;
        cfg.bmin[1] = grid_.minY;
        cfg.bmin[2] = grid_.origin.z + static_cast<float>(tz_) * grid_.tileWorld - border;
        cfg.bmax[0] = grid_.origin.x + static_cast<float>(tx_ + 1) * grid_.tileWorld + border;
        cfg.bmax[1] = grid_.maxY;
        cfg.bmax[2] = grid_.origin.z + static_cast<float>(tz_ + 1) * grid_.tileWorld + border;
        return cfg;
    }

    // Walkable surfaces go in first: where a solid later overlaps them the merged
    // span takes the solid's (null) area, so roofs and wall tops stay unwalkable.
    void Rasterize(const rcConfig& cfg, rcHeightfield& solid, const std::vector<int>& walkable,
                   const std::vector<int>& obstacles) {
        const TriangleSoup& ground = input_.Walkable();
        const std::vector<int> groundTris = GatherIndices(ground, walkable);
        // rcMarkWalkableTriangles only raises triangles under the slope limit, so steep ones keep
        // the null area. They are still rasterised and so still block.
        std::vector<unsigned char> areas(walkable.size(), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx_, cfg.walkableSlopeAngle, Floats(ground), static_cast<int>(ground.vertices.size()),
                                groundTris.data(), static_cast<int>(walkable.size()), areas.data());
        Require(rcRasterizeTriangles(&ctx_, Floats(ground), static_cast<int>(ground.vertices.size()), groundTris.data(),
                                     areas.data(), static_cast<int>(walkable.size()), solid, cfg.walkableClimb),
                "rasterising walkable triangles");
        if (obstacles.empty()) return;
        const TriangleSoup& solids = input_.Obstacles();
        const std::vector<int> solidTris = GatherIndices(solids, obstacles);
        // Obstacles skip the slope test, so even their flat tops go in as null area.
        areas.assign(obstacles.size(), RC_NULL_AREA);
        Require(rcRasterizeTriangles(&ctx_, Floats(solids), static_cast<int>(solids.vertices.size()), solidTris.data(),
                                     areas.data(), static_cast<int>(obstacles.size()), solid, cfg.walkableClimb),
                "rasterising obstacles");
    }

    // Turns Recast's polygons into one Detour tile and writes into polys on the way.
    RecastPtr<unsigned char> Pack(rcPolyMesh& polys, const rcPolyMeshDetail& detail, int* dataSize) {
        for (int i = 0; i < polys.npolys; ++i) {
            // The flag is derived from the area, so it must be set before the area is reset to 0.
            // NavMesh queries filter by this flag.
            polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? kWalkablePolyFlag : 0;
            polys.areas[i] = 0;
        }
        dtNavMeshCreateParams params{};
        params.verts = polys.verts;
        params.vertCount = polys.nverts;
        params.polys = polys.polys;
        params.polyAreas = polys.areas;
        params.polyFlags = polys.flags;
        params.polyCount = polys.npolys;
        params.nvp = polys.nvp;
        params.detailMeshes = detail.meshes;
        params.detailVerts = detail.verts;
        params.detailVertsCount = detail.nverts;
        params.detailTris = detail.tris;
        params.detailTriCount = detail.ntris;
        // Detour takes these three in metres, unlike the cell counts in Config.
        params.walkableHeight = settings_.agentHeight;
        params.walkableRadius = settings_.agentRadius;
        params.walkableClimb = settings_.agentMaxClimb;
        params.tileX = tx_;
        // Detour's tile y is the grid's z row.
        params.tileY = tz_;
        params.tileLayer = 0;
        // The polygon mesh's bounds are used, not Config's, because Recast has already taken the
        // border off them.
        rcVcopy(params.bmin, polys.bmin);
        rcVcopy(params.bmax, polys.bmax);
        params.cs = settings_.cellSize;
        params.ch = settings_.cellHeight;
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        Require(dtCreateNavMeshData(&params, &data, dataSize), "Detour tile data (too many vertices?)");
        return RecastPtr<unsigned char>(data);
    }

    // Callers join allocation and stage with &&, so a failed allocation is reported under the
    // stage's name as well.
    void Require(bool ok, const char* stage) const {
        if (!ok) Fail(std::string("failed at ") + stage);
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw NavMeshError("NavMeshBuilder: tile (" + std::to_string(tx_) + ", " + std::to_string(tz_) + ") " + why);
    }

    const NavMeshSettings& settings_;
    const NavMeshInput& input_;
    const TileGrid& grid_;
    // False turns off Recast's logging and timers.
    rcContext ctx_{false};
    int tx_ = 0, tz_ = 0;
};

// Sizes the grid to cover walkable and obstacle geometry together, starting at the lowest corner.
TileGrid MakeGrid(const NavMeshSettings& s, const NavMeshInput& input) {
    Bounds bounds;
    bounds.Add(input.Walkable());
    bounds.Add(input.Obstacles());
    TileGrid grid{};
    grid.origin = bounds.min;
    // Truncated to whole cells, with tileWorld recomputed to fit: a 32 m tile of 0.3 m cells
    // becomes 106 cells, or 31.8 m. Without that, neighbouring tiles would not meet on a cell
    // boundary.
    grid.tileCells = std::max(8, static_cast<int>(s.tileSize / s.cellSize));
    grid.tileWorld = static_cast<float>(grid.tileCells) * s.cellSize;
    // At least one column, even when the geometry has no width.
    grid.columns = std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / grid.tileWorld)));
    grid.rows = std::max(1, static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / grid.tileWorld)));
    // Erosion eats inwards from the edge of the heightfield, so the border must be wider than the
    // radius in cells. The 3 extra cells keep that edge away from the tile proper.
    grid.borderCells = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
    grid.minY = bounds.min.y;
    grid.maxY = bounds.max.y + s.agentHeight;
    // Recast stores span heights in 13 bits, so at most 8191 steps fit; at a cellHeight of 0.2
    // that is about 1638 m.
    if ((grid.maxY - grid.minY) / s.cellHeight >= RC_SPAN_MAX_HEIGHT) {
        throw NavMeshError("NavMeshBuilder: the map is " + std::to_string(grid.maxY - grid.minY) +
                           " m tall, too tall for cellHeight " + std::to_string(s.cellHeight));
    }
    return grid;
}

// The smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 8 gives 3.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

// The order of the values is part of the hash, so reordering them changes every cache key. A
// setting missing from the list would not alter the key when it changes.
uint64_t NavMeshSettings::Hash() const {
    Fnv1a hash;
    for (float value :
         {cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, agentMaxSlopeDegrees, tileSize, maxEdgeLength,
          maxSimplificationError, minRegionSize, mergeRegionSize, detailSampleDistance, detailSampleMaxError}) {
        hash.Add(value);
    }
    return hash.Value();
}

NavMeshBuilder::NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {
    const struct {
        const char* name;
        float value;
    } positive[] = {{"cellSize", settings.cellSize},       {"cellHeight", settings.cellHeight},
                    {"agentRadius", settings.agentRadius}, {"agentHeight", settings.agentHeight},
                    {"tileSize", settings.tileSize},       {"maxEdgeLength", settings.maxEdgeLength}};
    for (const auto& field : positive) {
        // Written as a negated test so that NaN is rejected too.
        if (!(field.value > 0.0f)) {
            throw std::invalid_argument(std::string("NavMeshSettings: ") + field.name + " must be positive, got " +
                                        std::to_string(field.value));
        }
    }
    if (!(settings.agentMaxSlopeDegrees > 0.0f && settings.agentMaxSlopeDegrees < 90.0f)) {
        throw std::invalid_argument("NavMeshSettings: agentMaxSlopeDegrees must be in (0, 90), got " +
                                    std::to_string(settings.agentMaxSlopeDegrees));
    }
    if (settings.agentMaxClimb < 0.0f) {
        throw std::invalid_argument("NavMeshSettings: agentMaxClimb must not be negative");
    }
}

// Build stores this same value in the mesh, where SourceHash returns it.
uint64_t NavMeshBuilder::CacheKey(const NavMeshInput& input) const {
    return Fnv1a().Add(input.Hash()).Add(settings_.Hash()).Value();
}

// Throws for input without walkable triangles or a grid with too many tiles. Tiles that come out
// empty are skipped, so the mesh may hold fewer tiles than the grid, or none.
NavMesh NavMeshBuilder::Build(const NavMeshInput& input) const {
    if (input.Empty()) throw std::invalid_argument("NavMeshBuilder: the input has no walkable triangles");
    const TileGrid grid = MakeGrid(settings_, input);
    const int tileBits = BitsFor(grid.columns * grid.rows);
    if (tileBits > kMaxTileBits) {
        throw NavMeshError("NavMeshBuilder: " + std::to_string(grid.columns) + " x " + std::to_string(grid.rows) +
                           " tiles exceed the " + std::to_string(1 << kMaxTileBits) +
                           " a navmesh can address; raise tileSize");
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, &grid.origin.x);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // Tile and polygon indices share 22 bits, leaving Detour the 10 salt bits it demands in a
    // 32-bit reference. A 4 x 3 grid needs 4 tile bits, giving 16 slots and 2^18 polygons a tile.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    DetourMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) throw NavMeshError("NavMeshBuilder: cannot set up the tile grid");

    // The border in metres, the same width by which Config widens a tile's bounds.
    const float margin = static_cast<float>(grid.borderCells) * settings_.cellSize;
    const TileBins walkable = BinTriangles(input.Walkable(), grid, margin);
    const TileBins obstacles = BinTriangles(input.Obstacles(), grid, margin);
    TileBuilder tiles(settings_, input, grid);
    for (int tz = 0; tz < grid.rows; ++tz) {
        for (int tx = 0; tx < grid.columns; ++tx) {
            const std::size_t bin = static_cast<std::size_t>(tz) * grid.columns + tx;
            // Obstacles alone cannot yield walkable ground, so the costly stages are skipped.
            if (walkable[bin].empty()) continue;
            int dataSize = 0;
            RecastPtr<unsigned char> data =
                tiles.Build(tx, tz, walkable[bin], obstacles[bin], params.maxPolys, &dataSize);
            if (!data) continue;
            // DT_TILE_FREE_DATA makes the mesh free the buffer, but only once the tile is added.
            // Until then the smart pointer must keep it, so the release comes after the check.
            if (dtStatusFailed(mesh->addTile(data.get(), dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
                throw NavMeshError("NavMeshBuilder: tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                                   ") could not be added");
            }
            data.release();  // the mesh owns it now
        }
    }
    // One cellHeight is recorded as the lift that queries take off again.
    return NavMesh(std::make_unique<NavMesh::Impl>(std::move(mesh), settings_.cellHeight, CacheKey(input)));
}

}  // namespace busline
