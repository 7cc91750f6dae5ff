#include "roads/CityScenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <optional>
#include <string>

#include "content/CityMeshes.h"
#include "roads/BuildingDesign.h"
#include "roads/BuildingMesher.h"
#include "roads/RoadMarkings.h"
#include "roads/StreetEdges.h"
#include "roads/TileMeshes.h"

namespace busline {
namespace {

constexpr int kPoolSides = 16;
constexpr float kPoolAhead = 4.4f;  // from the lamp's pole, just past its head
const Vec3 kAsphalt{0.25f, 0.25f, 0.27f};

// Stacked discs of light on the road under a lamp head: each adds a little,
// so the light fades out from the middle in steps.
void LightPool(const Vec3& centre, MeshBatch& out) {
    const float radii[] = {6.5f, 4.8f, 3.2f, 1.8f};
    for (int layer = 0; layer < 4; ++layer) {
        const Vec3 c = centre + Vec3(0.0f, 0.005f * static_cast<float>(layer), 0.0f);
        for (int i = 0; i < kPoolSides; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kPoolSides;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kPoolSides;
            out.Triangle(c, c + radii[layer] * Vec3(std::sin(a0), 0, std::cos(a0)),
                         c + radii[layer] * Vec3(std::sin(a1), 0, std::cos(a1)), Vec3(1.0f));
        }
    }
}

// A unit prop without what never shows: the slivers at the poles of lathed
// shapes and the faces it stands on. There are hundreds of each in view.
std::optional<MeshData> Trimmed(std::optional<MeshData> unit) {
    if (!unit) return unit;
    MeshData out;
    std::vector<std::uint32_t> remap(unit->vertices.size(), UINT32_MAX);
    for (std::size_t t = 0; t + 2 < unit->indices.size(); t += 3) {
        const std::uint32_t corner[] = {unit->indices[t], unit->indices[t + 1], unit->indices[t + 2]};
        const Vec3 a = unit->vertices[corner[0]].position, b = unit->vertices[corner[1]].position,
                   c = unit->vertices[corner[2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        const bool sliver = glm::dot(face, face) < 1e-14f;
        const bool underside = face.y < 0.0f && std::max({a.y, b.y, c.y}) < 1e-3f;
        if (sliver || underside) continue;
        for (std::uint32_t i : corner) {
            if (remap[i] == UINT32_MAX) {
                remap[i] = static_cast<std::uint32_t>(out.vertices.size());
                out.vertices.push_back(unit->vertices[i]);
            }
            out.indices.push_back(remap[i]);
        }
    }
    return out;
}

// A collider quad a-b-c-d, counter-clockwise from above.
struct Quad {
    Vec3 a, b, c, d;
};

bool Straight(const Vec3& p, const Vec3& q, const Vec3& r) {
    const Vec3 u = q - p, v = r - q;
    return glm::dot(glm::normalize(u), glm::normalize(v)) > 0.99999f;
}

// Grows `run` by `next` when they share an edge and their sides carry straight
// on: a lane's quads along a straight, or a row of a junction square's cells.
// Drawing one long quad instead of many short ones covers the same asphalt.
bool Extend(Quad& run, const Quad& next) {
    if (run.b == next.a && run.c == next.d && Straight(run.a, run.b, next.b) && Straight(run.d, run.c, next.c)) {
        run.b = next.b;
        run.c = next.c;
        return true;
    }
    if (run.d == next.a && run.c == next.b && Straight(run.a, run.d, next.d) && Straight(run.b, run.c, next.c)) {
        run.c = next.c;
        run.d = next.d;
        return true;
    }
    return false;
}

}  // namespace

CityScenery::CityScenery(const RoadLayout& layout, float tileSize, Sizes sizes)
    : layout_(layout), sizes_(sizes), street_(tileSize), blocks_(tileSize), props_(tileSize), night_(tileSize), pools_(tileSize) {}

void CityScenery::AddAsphalt(const TileMeshes& roads) {
    for (const auto& [key, tile] : roads.tiles()) {
        MeshBatch& batch = street_.tiles()[key];
        std::optional<Quad> run;
        for (std::size_t v = 0; v + 3 < tile.vertices.size(); v += 4) {
            const Quad next{tile.vertices[v], tile.vertices[v + 1], tile.vertices[v + 2], tile.vertices[v + 3]};
            if (run && Extend(*run, next)) continue;
            if (run) batch.Quad(run->a, run->b, run->c, run->d, kAsphalt);
            run = next;
        }
        if (run) batch.Quad(run->a, run->b, run->c, run->d, kAsphalt);
    }
}

void CityScenery::AddBuilding(const MapPlot& plot, int plotIndex, const Vec3& centre, const Vec3& tangent, float side) {
    footprints_.push_back({centre, tangent, {0.5f * plot.width, 0.5f * plot.depth}});
    // The plot's frame: x along the frontage, z out of the facade towards the road.
    const Vec3 towardRoad = -side * Centreline::RightOf(tangent);
    Mat4 frame(1.0f);
    frame[0] = Vec4(glm::cross(kUp, towardRoad), 0.0f);
    frame[1] = Vec4(kUp, 0.0f);
    frame[2] = Vec4(towardRoad, 0.0f);
    frame[3] = Vec4(centre + towardRoad * (0.5f * plot.depth), 1.0f);
    BuildingMesher mesher(blocks_.At(centre), night_.At(centre), frame, sizes_.groundDepth);
    for (const BuildingDesign& design : BuildingDesign::ForPlot(plot, plotIndex)) {
        mesher.Paint(design);
        mesher.Forecourt(design, sizes_.pavementHeight);
    }
}

void CityScenery::AddStreets() {
    RoadMarkings(layout_).Paint(street_);
    StreetEdges(layout_, sizes_.kerbThickness, sizes_.kerbHeight, sizes_.pavementHeight, sizes_.groundDepth).Paint(street_);
    AddFurniture();
}

void CityScenery::AddFurniture() {
    std::map<std::string, std::optional<MeshData>> units;
    auto unit = [&](const std::string& name) -> const std::optional<MeshData>& {
        auto it = units.find(name);
        if (it == units.end()) it = units.emplace(name, Trimmed(CityMeshes::Build(name))).first;
        return it->second;
    };
    for (const PropPlacement& p : StreetFurniture(layout_, footprints_, sizes_.kerbThickness).Plan()) {
        const Mat4 placement = glm::scale(glm::rotate(glm::translate(Mat4(1.0f), p.position), p.yaw, kUp), Vec3(p.scale));
        if (const auto& mesh = unit(p.mesh)) props_.At(p.position).Append(*mesh, placement, p.tint);
        if (const auto& glow = unit(p.mesh + "_glow")) night_.At(p.position).Append(*glow, placement);
        if (p.mesh == "street_lamp") {
            const Vec3 centre = p.position + Vec3(std::sin(p.yaw), 0.0f, std::cos(p.yaw)) * kPoolAhead + Vec3(0.0f, 0.03f, 0.0f);
            LightPool(centre, pools_.At(centre));
        }
    }
}

}  // namespace busline
