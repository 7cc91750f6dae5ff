/*
 * Builds the city in stages that run in a fixed order from Build. Each stage makes its objects
 * through Make, which appends them to objects_, while the drawn geometry gathers separately in
 * scenery_. Colliders and triggers come first; the scenery batches are then registered as meshes,
 * and renderers find them by the names MeshName makes. Two stages leave something for later ones:
 * the road surface leaves roadTiles_ for the drawing step, and the buildings leave their
 * footprints in scenery_ for the street furniture.
 */
#include "roads/CityBuilder.h"

#include <algorithm>
#include <cmath>

#include "agents/NavMeshSurface.h"
#include "bodies/Colliders.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "roads/CityScenery.h"
#include "roads/DetailDistance.h"
#include "roads/GroundCover.h"
#include "roads/NightLights.h"
#include "roads/RoadProximity.h"
#include "roads/TileMeshes.h"

namespace busline {
namespace {

constexpr float kTriggerLength = 25.0f;
constexpr float kTriggerHeight = 2.0f;
constexpr float kKerbRun = 40.0f;
// About 2.6 degrees.
constexpr float kStraightTolerance = 0.999f;  // cosine: runs break where the line bends more
// In ground cells of 8 m, so a ground tile is 200 m wide and its i,k key counts a different grid
// from the 100 m road tiles.
constexpr float kGroundTileCells = 25.0f;
// Game-over ground starts this far past the pavement's outer edge, so the
// kerb, the pavement and a wheel on the verge never end a level.
constexpr float kOffStreetMargin = 5.0f;
constexpr float kOffStreetCell = 8.0f;
constexpr float kOffStreetHeight = 3.0f;  // from under the grass to above the chassis floor

constexpr float kPoolAlpha = 0.1f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Turns local +z to the direction's heading and ignores its slope, so the boxes placed with it
// stay level and carry their length in size.z. A direction along +x gives 90 degrees.
Quat YawOf(const Vec3& direction) { return glm::angleAxis(std::atan2(direction.x, direction.z), kUp); }

// Tints carry the colours of drawn city meshes; the material stays white.
MeshRenderer& Paint(GameObject& object, const std::string& mesh, bool castShadows) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.ownMaterial().color = kWhite;
    renderer.castShadows = castShadows;
    return renderer;
}

}  // namespace

// The layout, the root and the mesh store are held by reference and must outlive the builder. The
// scenery gets the same kerb and pavement sizes as the colliders, so what is drawn lines up with
// what is hit.
CityBuilder::CityBuilder(const RoadLayout& layout, Transform& root, MeshStore& meshes, std::string meshPrefix)
    : layout_(layout),
      root_(root),
      meshes_(meshes),
      meshPrefix_(std::move(meshPrefix)),
      scenery_(std::make_unique<CityScenery>(layout, kTileSize,
                                             CityScenery::Sizes{kKerbThickness, kKerbHeight, kPavementHeight, kGroundDepth})) {}

// Defined here, where CityScenery and TileMeshes are complete types; the header only declares
// them, and unique_ptr can't delete an incomplete type.
CityBuilder::~CityBuilder() = default;

// Kind "road" and tile 2,-1 give the prefix followed by "road 2,-1". The collider tiles and the
// mesh registration both go through here, so their names must keep agreeing.
std::string CityBuilder::MeshName(const std::string& kind, int i, int k) const {
    return meshPrefix_ + kind + " " + std::to_string(i) + "," + std::to_string(k);
}

GameObject& CityBuilder::Make(std::string name, Transform* parent, const std::string& tag) {
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent) object->transform().SetParent(parent, false);
    object->setTag(tag);
    object->setLayer(kCityLayer);
    // The reference stays good while objects_ grows, because the vector moves the pointers and not
    // the objects. A parent has to be made before its children to keep the parents-first order of
    // the result.
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

// Meant to run once per builder: the result is moved out of objects_, but scenery_ and
// checkpoints_ are not reset, so a second run would add to the first one's content.
std::vector<std::unique_ptr<GameObject>> CityBuilder::Build() {
    Transform& surface = Group("Road Surface").transform();
    BuildRoadSurface(surface);
    BuildTriggers(Group("Road Triggers").transform());
    BuildKerbsAndPavements(Group("Kerbs").transform(), Group("Pavements").transform());
    BuildBuildings(Group("Buildings").transform());
    BuildGround(Group("Ground").transform());
    BuildOffStreetGround(Group("Off Street").transform());
    BuildCheckpoints(Group("Checkpoints").transform());

    // Has to follow BuildBuildings, since the furniture is planned around the footprints that
    // AddBuilding records, and has to precede BuildDrawnTiles, which takes the finished batches.
    scenery_->AddStreets();
    Transform& blocks = Group("City Blocks").transform();
    GameObject& props = Group("City Props");
    props.AddComponent<DetailDistance>();
    GameObject& night = Group("Night Lights");
    night.AddComponent<NightLights>();
    BuildDrawnTiles(surface, blocks, props.transform(), night.transform());
    return std::move(objects_);
}

template <class F>
void CityBuilder::AlongPolyline(const std::vector<Vec3>& line, float maxLength, F&& makeBox) {
    // Greedy: a run takes segments until its chord would pass maxLength or a segment turns too far
    // from the run's first one. Comparing with the first segment stops a slow curve from drifting
    // within one box. On a straight with 4 m samples and a 25 m limit, a run takes 6 segments, 24
    // m. A first segment longer than the limit still makes a box. Neighbouring points must differ,
    // or normalize has no direction to return.
    std::size_t start = 0;
    while (start + 1 < line.size()) {
        const Vec3 dir = glm::normalize(line[start + 1] - line[start]);
        std::size_t end = start + 1;
        while (end + 1 < line.size() && glm::distance(line[start], line[end + 1]) <= maxLength &&
               glm::dot(glm::normalize(line[end + 1] - line[end]), dir) >= kStraightTolerance)
            ++end;
        const Vec3 a = line[start], b = line[end];
        makeBox(0.5f * (a + b), glm::normalize(b - a), glm::distance(a, b));
        // The next run starts on the point where this one ended, so the boxes meet end to end.
        start = end;
    }
}

void CityBuilder::AddTiles(const TileMeshes& meshes, Transform& group, const std::string& prefix, const std::string& tag,
                           const std::string& mesh) {
    for (const auto& [key, tile] : meshes.tiles()) {
        GameObject& o = Make(prefix + " " + std::to_string(key.first) + "," + std::to_string(key.second), &group, tag);
        o.AddComponent<MeshCollider>().SetMesh(tile.vertices, tile.indices);
        // Only the name is set here; the mesh of that name is registered later, by AddDrawn for
        // roads and by BuildGround for the ground.
        Paint(o, MeshName(mesh, key.first, key.second), false);
    }
}

void CityBuilder::AddDrawn(TiledMesh& tiles, Transform& group, const std::string& prefix, const std::string& mesh,
                           bool shadows, const TileMeshes* skip) {
    for (auto& [key, batch] : tiles.tiles()) {
        // Looking up a tile can create its batch before anything is painted into it.
        if (batch.empty()) continue;
        const std::string name = MeshName(mesh, key.first, key.second);
        // Registered before the skip test, because a skipped tile's collider object already names
        // this mesh and would otherwise have nothing to draw.
        meshes_.Add(name, batch.Take());
        if (skip && skip->Has(key)) continue;  // a collider tile draws it already
        Paint(Make(prefix + " " + std::to_string(key.first) + "," + std::to_string(key.second), &group), name, shadows);
    }
}

void CityBuilder::BuildDrawnTiles(Transform& streets, Transform& blocks, Transform& props, Transform& night) {
    // Needs roadTiles_, so BuildRoadSurface must have run. Street tiles with asphalt are drawn by
    // their "Road" object, and only the rest get a "Street" object.
    AddDrawn(scenery_->street(), streets, "Street", "road", false, roadTiles_.get());
    AddDrawn(scenery_->blocks(), blocks, "Block", "block", true, nullptr);
    AddDrawn(scenery_->props(), props, "Props", "props", true, nullptr);
    // Remembers where the new children start, so that the loop below touches just the window and
    // pool tiles added here, which AddDrawn has given a renderer.
    const std::size_t firstGlow = night.children().size();
    AddDrawn(scenery_->night(), night, "Windows", "night", false, nullptr);
    AddDrawn(scenery_->pools(), night, "Light Pool", "pool", false, nullptr);
    const auto& lights = night.children();
    for (std::size_t i = firstGlow; i < lights.size(); ++i) {
        auto* renderer = lights[i]->gameObject().GetComponent<MeshRenderer>();
        renderer->receiveShadows = false;
        renderer->setEnabled(false);  // NightLights switches them on after dusk
        Material& m = renderer->ownMaterial();
        // The mesh name tells the two kinds apart: pools are registered as "pool i,k" and windows
        // as "night i,k".
        if (renderer->mesh.find("pool ") != std::string::npos) {
            m.shader = "Transparent";
            m.color = {0.0f, 0.0f, 0.0f, kPoolAlpha};
            m.emissionColor = NightLights::kPoolGlow;
        } else {
            m.shader = "Unlit";
        }
    }
}

void CityBuilder::BuildRoadSurface(Transform& group) {
    TileMeshes meshes(kTileSize);
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        // The laid roads and the map's roads share an index; the same pairing is used by the
        // triggers, kerbs and checkpoints.
        const MapRoad& authored = layout_.map().roads[r];
        // One strip per lane: quads about a lane wide and a step long.
        std::vector<std::vector<Vec3>> edges;
        // One edge more than there are lanes, from left to right. Two lanes of 3.5 m with
        // halfWidth 3.5 give edges at -3.5, 0 and 3.5.
        for (int j = 0; j <= authored.lanes; ++j)
            edges.push_back(road.line.Offset(0.0f, road.line.length(), -road.halfWidth + static_cast<float>(j) * authored.laneWidth));
        for (int j = 0; j < authored.lanes; ++j) {
            const auto& left = edges[static_cast<std::size_t>(j)];
            const auto& right = edges[static_cast<std::size_t>(j + 1)];
            // The corners run left, left ahead, right ahead, right, which is counter-clockwise
            // from above and makes the quad face up. AddAsphalt reads the vertices back in fours
            // in this order.
            for (std::size_t i = 0; i + 1 < std::min(left.size(), right.size()); ++i)
                meshes.AddQuad(left[i], left[i + 1], right[i + 1], right[i]);
        }
    }
    // Junction squares fill the corners between the crossing roads.
    for (std::size_t n = 0; n < layout_.map().nodes.size(); ++n) {
        const float radius = layout_.JunctionRadius(static_cast<int>(n));
        if (radius <= 0.0f) continue;
        const Vec3 centre = layout_.map().nodes[n].position;
        const Vec3 along = layout_.JunctionAxis(static_cast<int>(n));
        const Vec3 across = Centreline::RightOf(along);
        // Cells no larger than the road's own step: radius 7 gives 14 / 4, rounded up to 4 cells
        // of 3.5 m. The square is turned to the junction's axis and not to the world axes.
        const int cells = std::max(1, static_cast<int>(std::ceil(2.0f * radius / Centreline::kDefaultStep)));
        const float cell = 2.0f * radius / static_cast<float>(cells);
        auto at = [&](int i, int k) {
            return centre + along * (-radius + static_cast<float>(i) * cell) + across * (-radius + static_cast<float>(k) * cell);
        };
        for (int i = 0; i < cells; ++i)
            for (int k = 0; k < cells; ++k) meshes.AddQuad(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1));
    }
    // The colliders and the asphalt both read the tiles, so both come before the move into
    // roadTiles_, which leaves meshes empty.
    AddTiles(meshes, group, "Road", "Road", "road");
    scenery_->AddAsphalt(meshes);
    roadTiles_ = std::make_unique<TileMeshes>(std::move(meshes));
}

void CityBuilder::BuildTriggers(Transform& group) {
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        const std::string& id = layout_.map().roads[r].id;
        int k = 0;
        AlongPolyline(road.line.points(), kTriggerLength, [&](const Vec3& mid, const Vec3& dir, float length) {
            GameObject& o = Make("OnRoad " + id + " " + std::to_string(++k), &group, "OnRoad");
            // Raised by half its height, so the box stands on the road and reaches 2 m above it.
            o.transform().setPosition(mid + Vec3(0.0f, 0.5f * kTriggerHeight, 0.0f));
            o.transform().setRotation(YawOf(dir));
            auto& box = o.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {2.0f * road.halfWidth, kTriggerHeight, length};
        });
    }
}

void CityBuilder::BuildKerbsAndPavements(Transform& kerbs, Transform& pavements) {
    const float pavement = layout_.map().pavementWidth;
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        const std::string& id = layout_.map().roads[r].id;
        if (road.edgeEnd() - road.edgeStart() < 1.0f) continue;
        // Counted across both sides and shared by kerbs and pavements, so within a road no number
        // is used twice.
        int k = 0;
        for (float side : {-1.0f, 1.0f}) {
            for (const auto& [s0, s1] : layout_.KerbedStretches(static_cast<int>(r), side)) {
                // Slivers are dropped: a stretch this short adds no useful box.
                if (s1 - s0 < 0.05f) continue;
                // The kerb's inner face sits on the road's edge. With halfWidth 3.5 its centre is
                // at 3.65 and it spans 3.5 to 3.8.
                const float kerbOffset = side * (road.halfWidth + 0.5f * kKerbThickness);
                AlongPolyline(road.line.Offset(s0, s1, kerbOffset), kKerbRun, [&](const Vec3& mid, const Vec3& dir, float length) {
                    GameObject& o = Make("Kerb " + id + " " + std::to_string(++k), &kerbs);
                    o.transform().setPosition(mid);
                    o.transform().setRotation(YawOf(dir));
                    auto& box = o.AddComponent<BoxCollider>();
                    // A little longer than the run, so bends leave no slits.
                    box.size = {kKerbThickness, kKerbHeight, length + kKerbThickness};
                    box.center = {0.0f, 0.5f * kKerbHeight, 0.0f};
                });
                if (pavement <= 0.0f) continue;
                // Starts where the kerb ends: with halfWidth 3.5 and a 2 m pavement the centre is
                // at 4.8 and the strip spans 3.8 to 5.8.
                const float walkOffset = side * (road.halfWidth + kKerbThickness + 0.5f * pavement);
                AlongPolyline(road.line.Offset(s0, s1, walkOffset), kKerbRun, [&](const Vec3& mid, const Vec3& dir, float length) {
                    GameObject& o = Make("Pavement " + id + " " + std::to_string(++k), &pavements);
                    o.transform().setPosition(mid);
                    o.transform().setRotation(YawOf(dir));
                    const Vec3 size{pavement, kPavementHeight, length};
                    const Vec3 centre{0.0f, 0.5f * kPavementHeight, 0.0f};
                    auto& box = o.AddComponent<BoxCollider>();
                    box.size = size;
                    box.center = centre;
                    // Same size and centre as the collider, so the walkable surface and the solid
                    // one coincide.
                    auto& walk = o.AddComponent<NavMeshSurface>();
                    walk.size = size;
                    walk.center = centre;
                });
            }
        }
    }
}

// True when a building standing at `centre`, turned to `tangent`, would reach
// onto any road or its pavement (a plot placed by one road can land on
// another where roads run close).
bool CityBuilder::Overlaps(const Vec3& centre, const Vec3& tangent, const MapPlot& plot, float pavement) const {
    // The test is flat: both axes have no height, so roads above or below the plot count as well.
    const Vec3 along = glm::normalize(Vec3(tangent.x, 0.0f, tangent.z));
    const Vec3 across{along.z, 0.0f, -along.x};
    for (const LaidRoad& road : layout_.roads()) {
        const float clearance = road.halfWidth + kKerbThickness + pavement;
        // Samples the middle line every 2 m and asks whether the point falls in the plot's
        // rectangle grown by the clearance on all sides.
        for (float d = 0.0f; d <= road.line.length(); d += 2.0f) {
            const Vec3 q = road.line.PointAt(d) - centre;
            // The 0.01 lets a plot without setback pass against its own road, which is tested too.
            // With a clearance of 5.8 and a depth of 10 it stands 10.8 from the middle line, and
            // the limit is 10.79, so rounding doesn't reject it.
            if (std::abs(glm::dot(q, along)) < 0.5f * plot.width + clearance &&
                std::abs(glm::dot(q, across)) < 0.5f * plot.depth + clearance - 0.01f) {
                return true;
            }
        }
    }
    return false;
}

void CityBuilder::BuildBuildings(Transform& group) {
    const float pavement = layout_.map().pavementWidth;
    int k = 0;
    for (std::size_t index = 0; index < layout_.map().plots.size(); ++index) {
        const MapPlot& plot = layout_.map().plots[index];
        // The plot must name a road of this layout, as the index is used directly.
        const LaidRoad& road = layout_.roads()[static_cast<std::size_t>(layout_.RoadIndex(plot.road))];
        // Any value other than "left" counts as right.
        const float side = plot.side == "left" ? -1.0f : 1.0f;
        const float offset = road.halfWidth + kKerbThickness + pavement + plot.setback + 0.5f * plot.depth;
        const Vec3 where = road.line.PointAt(plot.at) + road.line.RightAt(plot.at) * (side * offset);
        // A skipped plot uses up no building number. The scenery gets the plot's index instead of
        // k, so dropping one plot leaves the designs of the others alone.
        if (Overlaps(where, road.line.TangentAt(plot.at), plot, pavement)) continue;
        GameObject& o = Make("Building " + std::to_string(++k), &group);
        o.transform().setPosition(where);
        o.transform().setRotation(YawOf(road.line.TangentAt(plot.at)));
        // Local z runs along the road: the plot's width is its frontage, its
        // depth goes back from the pavement.
        const Vec3 size{plot.depth, plot.height, plot.width};
        const Vec3 centre{0.0f, 0.5f * plot.height, 0.0f};
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.center = centre;
        auto& obstacle = o.AddComponent<NavMeshSurface>();
        obstacle.walkable = false;
        obstacle.size = size;
        obstacle.center = centre;
        scenery_->AddBuilding(plot, static_cast<int>(index), where, road.line.TangentAt(plot.at), side);
    }
}

void CityBuilder::BuildGround(Transform& group) {
    const float margin = layout_.map().groundMargin;
    Vec3 lo = layout_.boundsMin() - Vec3(margin);
    Vec3 hi = layout_.boundsMax() + Vec3(margin);
    // One flat level for the whole map, measured from the lowest point of the layout.
    const float y = layout_.boundsMin().y - layout_.map().groundDrop;
    TileMeshes meshes(kGroundCell * kGroundTileCells);
    // Rounded up, so the grid can run past the far bound by less than a cell: 100 m takes 13 cells
    // and covers 104.
    const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / kGroundCell));
    const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / kGroundCell));
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float x0 = lo.x + static_cast<float>(i) * kGroundCell, z0 = lo.z + static_cast<float>(k) * kGroundCell;
            const float x1 = x0 + kGroundCell, z1 = z0 + kGroundCell;
            meshes.AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
        }
    // Plain ground: only the "GroundCol" volumes off the streets end a level.
    AddTiles(meshes, group, "Ground", "Ground", "ground");
    // The drawn grass lies just under the road, well above the collider.
    const GroundCover cover(layout_.boundsMin().y - kGroundDepth);
    for (const auto& [key, tile] : meshes.tiles()) {
        // The extent is read from the tile's own vertices, because the grid starts at lo and edge
        // tiles may be only partly filled. A tile needs at least one vertex here.
        Vec3 tileLo = tile.vertices.front(), tileHi = tileLo;
        for (const Vec3& v : tile.vertices) {
            tileLo = glm::min(tileLo, v);
            tileHi = glm::max(tileHi, v);
        }
        MeshBatch batch;
        cover.Paint(tileLo, tileHi, batch);
        meshes_.Add(MeshName("ground", key.first, key.second), batch.Take());
    }
}

// "GroundCol" trigger volumes over the ground cells that lie well away from
// every road, junction and clearing (the service bays), merged into as few
// boxes as the grid allows.
void CityBuilder::BuildOffStreetGround(Transform& group) {
    const RoadProximity proximity(layout_);
    const float margin = layout_.map().groundMargin;
    const Vec3 lo = layout_.boundsMin() - Vec3(margin);
    const Vec3 hi = layout_.boundsMax() + Vec3(margin);
    const float cellReach = kOffStreetCell * 0.70711f;  // half the cell's diagonal
    // Half a diagonal is added because only the cell's centre is tested, and the whole cell has to
    // be clear. With a 2 m pavement this comes to 2 + 0.3 + 5 + 5.66, about 12.96 m.
    const float needed = layout_.map().pavementWidth + kKerbThickness + kOffStreetMargin + cellReach;
    const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / kOffStreetCell));
    const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / kOffStreetCell));
    auto offStreet = [&](int i, int k) {
        const Vec3 centre{lo.x + (static_cast<float>(i) + 0.5f) * kOffStreetCell, 0.0f, lo.z + (static_cast<float>(k) + 0.5f) * kOffStreetCell};
        // The limit is capped at kReach: when needed is larger, a clearance of kReach is enough.
        if (proximity.Clearance(centre) < std::min(needed, RoadProximity::kReach)) return false;
        for (const MapClearing& c : layout_.map().clearings) {
            const Vec2 d{centre.x - c.position.x, centre.z - c.position.z};
            if (glm::length(d) < c.radius + kOffStreetMargin + cellReach) return false;
        }
        return true;
    };
    // Runs along x per row; a run that repeats the one of the row before grows its box.
    struct Open {
        // Columns i0 up to but not including i1, starting at row k0.
        int i0, i1, k0;
    };
    std::vector<Open> open, next;
    // Half a metre under the ground collider, so the 3 m box reaches 2.5 m above it.
    const float bottom = layout_.boundsMin().y - layout_.map().groundDrop - 0.5f;
    int n = 0;
    auto emit = [&](const Open& box, int k1) {
        GameObject& o = Make("GroundCol " + std::to_string(++n), &group, "GroundCol");
        const float x0 = lo.x + static_cast<float>(box.i0) * kOffStreetCell, x1 = lo.x + static_cast<float>(box.i1) * kOffStreetCell;
        const float z0 = lo.z + static_cast<float>(box.k0) * kOffStreetCell, z1 = lo.z + static_cast<float>(k1) * kOffStreetCell;
        o.transform().setPosition({0.5f * (x0 + x1), bottom + 0.5f * kOffStreetHeight, 0.5f * (z0 + z1)});
        auto& trigger = o.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {x1 - x0, kOffStreetHeight, z1 - z0};
    };
    // Goes one row past the grid. That last pass finds no runs, so boxes still open are emitted at
    // the far edge.
    for (int k = 0; k <= nz; ++k) {
        next.clear();
        for (int i = 0; i < nx && k < nz;) {
            if (!offStreet(i, k)) {
                ++i;
                continue;
            }
            int j = i;
            while (j < nx && offStreet(j, k)) ++j;
            // A run must match at both ends to grow a box. Say columns 2 to 4 are free in rows 0
            // and 1, and columns 2 to 3 in row 2. At k = 2 the box {2, 5, 0} finds no match and is
            // emitted 24 m by 16 m, while {2, 4, 2} opens.
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.i0 == i && o.i1 == j; });
            if (same != open.end()) {
                next.push_back(*same);
                // Taken out of open, so what is left there after the row is what ended at it.
                open.erase(same);
            } else {
                next.push_back({i, j, k});
            }
            i = j;
        }
        for (const Open& box : open) emit(box, k);
        std::swap(open, next);
    }
    offStreetVolumes_ = n;
}

void CityBuilder::BuildCheckpoints(Transform& group) {
    const float spacing = layout_.map().checkpointSpacing;
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        const MapRoad& authored = layout_.map().roads[r];
        // On the middle of the first lane that runs from -> to.
        const int firstForward = authored.oneWay ? 0 : authored.lanes / 2;
        const float offset = -road.halfWidth + (static_cast<float>(firstForward) + 0.5f) * authored.laneWidth;
        // Starts half a spacing in: edges at 10 and 110 with spacing 40 give 30 and 70. The
        // spacing must be positive, or s would not advance.
        for (float s = road.edgeStart() + 0.5f * spacing; s < road.edgeEnd(); s += spacing) {
            // The number runs on across roads, so names stay distinct and the final value is what
            // checkpointCount returns.
            GameObject& o = Make("Checkpoint " + std::to_string(++checkpoints_), &group);
            o.transform().setPosition(road.line.PointAt(s) + road.line.RightAt(s) * offset);
            o.transform().setRotation(YawOf(road.line.TangentAt(s)));
        }
    }
}

}  // namespace busline
