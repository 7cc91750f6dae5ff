#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FixtureMaps.h"
#include "GameTypes.h"
#include "bodies/Colliders.h"
#include "core/Engine.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "roads/CityBuilder.h"
#include "roads/RoadMarkings.h"
#include "roads/RoadNetwork.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// ---- Geometry the checks share --------------------------------------------

float DistanceToPolyline(const Vec3& p, const std::vector<Vec3>& line) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 q{p.x, p.z}, a{line[i].x, line[i].z}, b{line[i + 1].x, line[i + 1].z};
        const Vec2 ab = b - a;
        const float t = glm::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    return best;
}

// The roads' asphalt and the junction squares, for asking whether a point is on them.
class Asphalt {
public:
    explicit Asphalt(const RoadLayout& layout) : layout_(layout) {
        for (const LaidRoad& road : layout.roads()) {
            Vec3 lo(1e9f), hi(-1e9f);
            for (const Vec3& p : road.line.points()) lo = glm::min(lo, p), hi = glm::max(hi, p);
            boxes_.push_back({lo - Vec3(road.halfWidth + 1.0f), hi + Vec3(road.halfWidth + 1.0f)});
        }
    }
    // On it, `margin` inside its edges (a negative margin reaches past them).
    bool Contains(const Vec3& p, float margin) const {
        for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
            const auto& [lo, hi] = boxes_[r];
            if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z) continue;
            const LaidRoad& road = layout_.roads()[r];
            if (DistanceToPolyline(p, road.line.points()) < road.halfWidth - margin) return true;
        }
        for (std::size_t n = 0; n < layout_.map().nodes.size(); ++n) {
            const float r = layout_.JunctionRadius(static_cast<int>(n)) - margin;
            if (r <= 0.0f) continue;
            const Vec3 along = layout_.JunctionAxis(static_cast<int>(n)), across{along.z, 0.0f, -along.x};
            const Vec3 d = p - layout_.map().nodes[n].position;
            if (std::abs(glm::dot(d, along)) < r && std::abs(glm::dot(d, across)) < r) return true;
        }
        return false;
    }

private:
    const RoadLayout& layout_;
    std::vector<std::pair<Vec3, Vec3>> boxes_;
};

bool Inside(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    auto side = [](const Vec3& o, const Vec3& u, const Vec3& q) { return (u.x - o.x) * (q.z - o.z) - (u.z - o.z) * (q.x - o.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

bool IsMarking(const MeshVertex& v) {
    return std::abs(v.position.y - RoadMarkings::kLift) < 0.004f && glm::distance(v.tint, RoadMarkings::kWhite) < 1e-3f;
}

// Widths of the painted runs met walking from `from` to `to`.
template <class PaintedAt>
std::vector<float> PaintedRuns(const Vec3& from, const Vec3& to, PaintedAt&& painted) {
    constexpr float kStep = 0.05f;
    const float length = glm::distance(from, to);
    std::vector<float> runs;
    bool inside = false;
    for (float d = 0.0f; d <= length; d += kStep) {
        const bool now = painted(glm::mix(from, to, d / length));
        if (now && !inside) runs.push_back(0.0f);
        if (now) runs.back() += kStep;
        inside = now;
    }
    return runs;
}

// A city built straight from a layout, its drawn meshes read back from the store.
struct DrawnCity {
    Engine engine{{.echoLog = false}};
    GameObject root{"City"};
    std::vector<std::unique_ptr<GameObject>> objects;

    explicit DrawnCity(const RoadLayout& layout) {
        objects = CityBuilder(layout, root.transform(), MeshStore::Of(engine), "test/").Build();
    }
    // The meshes drawn by objects whose names start with `prefix`.
    std::vector<const MeshData*> Meshes(const std::string& prefix) const {
        std::vector<const MeshData*> out;
        for (const auto& o : objects)
            if (o->name().rfind(prefix, 0) == 0)
                if (const auto* r = o->GetComponent<MeshRenderer>())
                    if (const auto* e = engine.system<MeshStore>()->Find(r->mesh)) out.push_back(&e->mesh);
        return out;
    }
    bool Painted(const Vec3& p) const {
        for (const MeshData* m : Meshes("Road ")) {
            for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
                const MeshVertex &a = m->vertices[m->indices[t]], &b = m->vertices[m->indices[t + 1]],
                                 &c = m->vertices[m->indices[t + 2]];
                if (IsMarking(a) && IsMarking(b) && IsMarking(c) && Inside(p, a.position, b.position, c.position)) return true;
            }
        }
        return false;
    }
};

// ---- Fixture maps ------------------------------------------------------------

TEST(CityDrawing, MarkingsLieOnTheAsphaltAndJunctionSquaresStayBare) {
    for (const auto& [name, layout] : {std::pair{"crossroads", Crossroads()}, std::pair{"roundabout", Roundabout()}}) {
        SCOPED_TRACE(name);
        const DrawnCity city(layout);
        const Asphalt asphalt(layout);
        int markings = 0;
        for (const MeshData* m : city.Meshes("Road "))
            for (const MeshVertex& v : m->vertices)
                if (IsMarking(v)) {
                    ++markings;
                    ASSERT_TRUE(asphalt.Contains(v.position, -0.01f)) << "paint off the road at " << v.position.x << ", "
                                                                         << v.position.z;
                }
        EXPECT_GT(markings, 200);
    }
    const DrawnCity city(Crossroads());
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, 0, 3), Vec3(-3, 0, 3), Vec3(3, 0, -3), Vec3(-3, 0, -3)})
        EXPECT_FALSE(city.Painted(p)) << "junction square painted at " << p.x << ", " << p.z;
}

TEST(CityDrawing, RoadsCarryEdgeLaneAndCentreLines) {
    const RoadLayout layout = Crossroads();
    const DrawnCity city(layout);
    struct LineCase {
        const char* what;
        int road;
        float offset;
        float minShare, maxShare;  // of samples painted along the road's middle
    };
    const float avenue = layout.roads()[0].halfWidth, street = layout.roads()[2].halfWidth;
    const LineCase cases[] = {
        {"avenue edge", 0, avenue - RoadMarkings::kEdgeInset, 0.99f, 1.0f},
        {"avenue far edge", 0, -avenue + RoadMarkings::kEdgeInset, 0.99f, 1.0f},
        {"avenue double centre line", 0, 0.12f, 0.99f, 1.0f},
        {"between the centre lines", 0, 0.0f, 0.0f, 0.0f},
        {"avenue lane line", 0, 3.5f, 0.2f, 0.45f},
        {"avenue lane middle", 0, 1.75f, 0.0f, 0.0f},
        {"street centre", 2, 0.0f, 0.25f, 0.5f},
        {"street lane middle", 2, -1.75f, 0.0f, 0.0f},
        {"street edge", 2, street - RoadMarkings::kEdgeInset, 0.99f, 1.0f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LaidRoad& road = layout.roads()[static_cast<std::size_t>(c.road)];
        int painted = 0, samples = 0;
        for (float s = 60.0f; s < 150.0f; s += 0.25f, ++samples)
            painted += city.Painted(road.line.PointAt(s) + road.line.RightAt(s) * c.offset);
        const float share = static_cast<float>(painted) / static_cast<float>(samples);
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST(CityDrawing, JunctionApproachesHaveAZebraAndAStopLineForArrivingTraffic) {
    const RoadLayout layout = Crossroads();
    const DrawnCity city(layout);
    for (const RoadEnd& arm : layout.EndsAt(layout.NodeIndex("c"))) {
        SCOPED_TRACE(layout.map().roads[static_cast<std::size_t>(arm.road)].id);
        const float half = layout.roads()[static_cast<std::size_t>(arm.road)].halfWidth;
        auto at = [&](float out, float right) { return arm.point + arm.outward * out + arm.right * right; };
        // Traffic arriving drives on the arm's left, seen from the junction.
        for (float o : {-0.5f, -0.5f * half, -(half - 0.5f)})
            EXPECT_TRUE(city.Painted(at(4.6f, o))) << "no stop line at " << o;
        EXPECT_FALSE(city.Painted(at(4.6f, 0.5f * half + 0.9f))) << "stop line across the leaving lanes";
        // Zebra stripes about half a metre wide, side by side across the whole width.
        const auto stripes = PaintedRuns(at(2.1f, -half), at(2.1f, half), [&](const Vec3& p) { return city.Painted(p); });
        EXPECT_GE(stripes.size(), static_cast<std::size_t>(2.0f * half - 2.0f));
        for (float w : stripes) EXPECT_NEAR(w, 0.5f, 0.15f);
    }
}

TEST(CityDrawing, RoundaboutEntriesGiveWayAndTheRingHasNoStopLines) {
    const RoadLayout layout = Roundabout();
    const DrawnCity city(layout);
    const int west = layout.NodeIndex("rw");
    for (const RoadEnd& arm : layout.EndsAt(west)) {
        const MapRoad& road = layout.map().roads[static_cast<std::size_t>(arm.road)];
        SCOPED_TRACE(road.id);
        const LaidRoad& laid = layout.roads()[static_cast<std::size_t>(arm.road)];
        auto at = [&](float out, float right) {
            const float s = arm.atStart ? arm.edge + out : arm.edge - out;
            return laid.line.PointAt(s) + laid.line.RightAt(s) * (arm.atStart ? right : -right);
        };
        int painted = 0, samples = 0;
        for (float o = -laid.halfWidth + 0.3f; o < -0.3f; o += 0.1f, ++samples) painted += city.Painted(at(0.75f, o));
        if (road.oneWay) {
            // The ring itself: nothing painted across its lanes near the junction.
            for (float out = 0.3f; out < 10.0f; out += 0.5f)
                for (float o : {-1.75f, 1.75f}) EXPECT_FALSE(city.Painted(at(out, o))) << out << " m from the junction";
        } else {
            // Broken across the arriving lane: dashes with gaps, not a solid stop line.
            EXPECT_GT(painted, samples / 3);
            EXPECT_LT(painted, samples);
            const auto zebra = PaintedRuns(at(7.5f, -laid.halfWidth), at(7.5f, laid.halfWidth),
                                           [&](const Vec3& p) { return city.Painted(p); });
            EXPECT_GE(zebra.size(), 5u) << "no zebra behind the give-way line";
            EXPECT_FALSE(city.Painted(at(4.6f, -1.75f))) << "a stop line as well";
        }
    }
}

// ---- The shipped city ----------------------------------------------------------

class ShippedCity : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = Build(); }
    static void TearDownTestSuite() { engine_.reset(); }

    static std::unique_ptr<Engine> Build() {
        auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterGameTypes(engine->types());
        auto root = std::make_unique<GameObject>("City");
        root->AddComponent<RoadNetwork>();
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(root));
        engine->world().Adopt(std::move(tree));
        engine->Tick(kFrame);
        return engine;
    }
    static const RoadLayout& Layout() { return *engine_->world().FindObjectOfType<RoadNetwork>()->layout(); }
    static const MeshData& Drawn(Engine& engine, const MeshRenderer& r) {
        const MeshStore::Entry* e = MeshStore::Of(engine).Find(r.mesh);
        if (!e) throw std::runtime_error("no mesh " + r.mesh);
        return e->mesh;
    }
    static std::vector<MeshRenderer*> Under(Engine& engine, const std::string& group, bool includeInactive = true) {
        std::vector<MeshRenderer*> out;
        for (Transform* t : engine.world().Find(group)->transform().children())
            if (auto* r = t->gameObject().GetComponent<MeshRenderer>(); r && (includeInactive || r->enabled())) out.push_back(r);
        return out;
    }

    static std::unique_ptr<Engine> engine_;
};
std::unique_ptr<Engine> ShippedCity::engine_;

TEST_F(ShippedCity, RoadTilesDrawMeshesCoveringTheirCollidersAndStayInTheirTile) {
    const auto tiles = engine_->world().FindGameObjectsWithTag("Road");
    ASSERT_GT(tiles.size(), 10u);
    for (GameObject* tile : tiles) {
        SCOPED_TRACE(tile->name());
        const auto* renderer = tile->GetComponent<MeshRenderer>();
        const auto* collider = tile->GetComponent<MeshCollider>();
        ASSERT_NE(renderer, nullptr);
        const MeshStore::Entry* entry = MeshStore::Of(*engine_).Find(renderer->mesh);
        ASSERT_NE(entry, nullptr) << renderer->mesh;
        EXPECT_LT(entry->boundsRadius, 110.0f) << "drawn pieces strayed out of the tile";
        // Up-facing drawn triangles at road level, filed by 2 m cells.
        const MeshData& drawn = entry->mesh;
        std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
        for (std::size_t t = 0; t + 2 < drawn.indices.size(); t += 3) {
            const MeshVertex& a = drawn.vertices[drawn.indices[t]];
            if (a.normal.y < 0.99f || std::abs(a.position.y) > 0.03f) continue;
            Vec3 lo = a.position, hi = a.position;
            for (int k = 1; k < 3; ++k) {
                lo = glm::min(lo, drawn.vertices[drawn.indices[t + k]].position);
                hi = glm::max(hi, drawn.vertices[drawn.indices[t + k]].position);
            }
            for (int x = static_cast<int>(std::floor(lo.x / 2)); x <= static_cast<int>(std::floor(hi.x / 2)); ++x)
                for (int z = static_cast<int>(std::floor(lo.z / 2)); z <= static_cast<int>(std::floor(hi.z / 2)); ++z)
                    cells[{x, z}].push_back(t);
        }
        auto covered = [&](const Vec3& p) {
            auto it = cells.find({static_cast<int>(std::floor(p.x / 2)), static_cast<int>(std::floor(p.z / 2))});
            if (it == cells.end()) return false;
            for (std::size_t t : it->second)
                if (Inside(p, drawn.vertices[drawn.indices[t]].position, drawn.vertices[drawn.indices[t + 1]].position,
                           drawn.vertices[drawn.indices[t + 2]].position))
                    return true;
            return false;
        };
        // Each collider triangle's middle and points near its corners.
        for (std::size_t i = 0; i + 2 < collider->indices.size(); i += 3) {
            const Vec3 a = collider->vertices[static_cast<std::size_t>(collider->indices[i])];
            const Vec3 b = collider->vertices[static_cast<std::size_t>(collider->indices[i + 1])];
            const Vec3 c = collider->vertices[static_cast<std::size_t>(collider->indices[i + 2])];
            const Vec3 mid = (a + b + c) / 3.0f;
            for (const Vec3& p : {mid, glm::mix(mid, a, 0.95f), glm::mix(mid, b, 0.95f), glm::mix(mid, c, 0.95f)})
                ASSERT_TRUE(covered(p)) << "collider not drawn at " << p.x << ", " << p.z;
        }
    }
}

TEST_F(ShippedCity, NothingInTheBlocksStandsOnTheAsphalt) {
    const Asphalt asphalt(Layout());
    auto blocks = Under(*engine_, "City Blocks");
    const auto props = Under(*engine_, "City Props");
    ASSERT_GT(blocks.size(), 20u);
    ASSERT_GT(props.size(), 20u);
    blocks.insert(blocks.end(), props.begin(), props.end());
    std::size_t checked = 0;
    for (MeshRenderer* r : blocks) {
        for (const MeshVertex& v : Drawn(*engine_, *r).vertices) {
            // Lamp heads reach out over the kerb up high; nothing lower may.
            if (v.position.y > 2.0f) continue;
            ++checked;
            ASSERT_FALSE(asphalt.Contains(v.position, 0.05f)) << r->gameObject().name() << " reaches the road at "
                                                                << v.position.x << ", " << v.position.z;
        }
    }
    EXPECT_GT(checked, 10000u);
}

TEST_F(ShippedCity, ColoursKeepClearOfTheBusYellow) {
    // The app's screenshot check finds the bus by its yellow paint.
    auto yellow = [](const Vec3& c) { return c.r > 0.02f && c.g > 0.6f * c.r && c.r > 1.8f * c.b; };
    for (const char* group : {"Road Surface", "City Blocks", "City Props", "Night Lights", "Ground"}) {
        SCOPED_TRACE(group);
        for (MeshRenderer* r : Under(*engine_, group)) {
            const Material& m = r->currentMaterial();
            const Vec3 emission{m.emissionColor.r, m.emissionColor.g, m.emissionColor.b};
            ASSERT_FALSE(yellow(emission)) << r->gameObject().name();
            if (m.shader == "Transparent") continue;  // black: only its glow shows
            // City materials are white or a uniform grey (glows dim by it), so the tints decide.
            ASSERT_NEAR(m.color.r, m.color.g, 1e-6f);
            ASSERT_NEAR(m.color.r, m.color.b, 1e-6f);
            for (const MeshVertex& v : Drawn(*engine_, *r).vertices)
                ASSERT_FALSE(yellow(v.tint)) << r->gameObject().name() << " tint " << v.tint.r << " " << v.tint.g << " " << v.tint.b;
        }
    }
}

TEST_F(ShippedCity, TheSameMapDrawsTheSameMeshes) {
    std::unique_ptr<Engine> again = Build();
    std::size_t compared = 0;
    for (const char* group : {"Road Surface", "City Blocks", "City Props", "Night Lights", "Ground"}) {
        const auto mine = Under(*engine_, group), theirs = Under(*again, group);
        ASSERT_EQ(mine.size(), theirs.size()) << group;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            ASSERT_EQ(mine[i]->mesh, theirs[i]->mesh);
            const MeshData &a = Drawn(*engine_, *mine[i]), &b = Drawn(*again, *theirs[i]);
            ASSERT_EQ(a.indices, b.indices) << mine[i]->mesh;
            ASSERT_EQ(a.vertices.size(), b.vertices.size()) << mine[i]->mesh;
            for (std::size_t v = 0; v < a.vertices.size(); ++v) {
                ASSERT_EQ(a.vertices[v].position, b.vertices[v].position) << mine[i]->mesh;
                ASSERT_EQ(a.vertices[v].tint, b.vertices[v].tint) << mine[i]->mesh;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace busline::test
