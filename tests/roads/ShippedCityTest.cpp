/*
 * Builds one city from the game's assets in a real engine and checks the geometry that comes out:
 * drawn road tiles cover their colliders, blocks and props keep off the asphalt, colours stay away
 * from the bus yellow, and a second build gives equal meshes. One engine serves the whole suite,
 * so the tests only read from it; a test that changed the world would affect those run after it.
 * They reach renderers by tag or through a named parent object, then follow each renderer's mesh
 * name into the engine's mesh store for the vertices.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "CityGeometry.h"
#include "GameTypes.h"
#include "bodies/Colliders.h"
#include "core/Engine.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "roads/RoadNetwork.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped city, built with every game type its templates use.
class ShippedCity : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the city is not rebuilt for each one.
    static void SetUpTestSuite() { engine_ = Build(); }
    // Frees the engine while the test program is still running, not during static destruction,
    // when other statics may already be gone.
    static void TearDownTestSuite() { engine_.reset(); }

    // Types are registered before the object that uses them is made, and the network is attached
    // before the world adopts it. The tick at the end means that work done on adoption or in the
    // first frame is finished before a test looks at the result.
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
    // Borrowed from the shared engine's network, so the reference must not be kept beyond the
    // suite.
    static const RoadLayout& Layout() { return *engine_->world().FindObjectOfType<RoadNetwork>()->layout(); }
    // Takes the engine as a parameter because the repeat-build test has two, each with its own
    // store. It throws on an unknown mesh because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    static const MeshData& Drawn(Engine& engine, const MeshRenderer& r) {
        const MeshStore::Entry* e = MeshStore::Of(engine).Find(r.mesh);
        if (!e) throw std::runtime_error("no mesh " + r.mesh);
        return e->mesh;
    }
    // Looks at direct children only and skips those without a renderer. The filter goes by the
    // renderer's own enabled flag, not by whether its object is active. Results keep the order of
    // the children, which the repeat-build test needs to pair them by index.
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
    // Without a minimum count, a city with no tagged tiles would pass by never entering the loop.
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
            // The first corner stands for the whole triangle: its normal must be within about 8
            // degrees of straight up and its height within 3 cm of zero.
            if (a.normal.y < 0.99f || std::abs(a.position.y) > 0.03f) continue;
            Vec3 lo = a.position, hi = a.position;
            for (int k = 1; k < 3; ++k) {
                lo = glm::min(lo, drawn.vertices[drawn.indices[t + k]].position);
                hi = glm::max(hi, drawn.vertices[drawn.indices[t + k]].position);
            }
            // Files the triangle under each cell its bounding box touches, so a lookup needs just
            // the one cell holding the point. Floor keeps cells even across zero: x from -1 to 3
            // gives cells -1, 0 and 1, while truncating would merge -1 into 0.
            for (int x = static_cast<int>(std::floor(lo.x / 2)); x <= static_cast<int>(std::floor(hi.x / 2)); ++x)
                for (int z = static_cast<int>(std::floor(lo.z / 2)); z <= static_cast<int>(std::floor(hi.z / 2)); ++z)
                    cells[{x, z}].push_back(t);
        }
        auto covered = [&](const Vec3& p) {
            // Must use the same 2 m floor as the filing above, or points would be looked up in the
            // wrong cell.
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
            // The samples are the middle and three points 95% of the way to the corners. With a
            // corner 10 m from the middle the sample lies at 9.5 m, just inside, so rounding along
            // a shared edge is not taken for a gap.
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
    // Both groups are counted before they are merged, so neither can be empty behind the other.
    ASSERT_GT(blocks.size(), 20u);
    ASSERT_GT(props.size(), 20u);
    blocks.insert(blocks.end(), props.begin(), props.end());
    std::size_t checked = 0;
    for (MeshRenderer* r : blocks) {
        for (const MeshVertex& v : Drawn(*engine_, *r).vertices) {
            // Lamp heads reach out over the kerb up high; nothing lower may.
            if (v.position.y > 2.0f) continue;
            ++checked;
            // Positions go in as stored in the mesh, with no object transform applied, so this
            // relies on vertices that are already in city coordinates.
            ASSERT_FALSE(asphalt.Contains(v.position, 0.05f)) << r->gameObject().name() << " reaches the road at "
                                                                << v.position.x << ", " << v.position.z;
        }
    }
    // Shows that the height filter left plenty of low vertices to test.
    EXPECT_GT(checked, 10000u);
}

TEST_F(ShippedCity, ColoursKeepClearOfTheBusYellow) {
    // The app's screenshot check finds the bus by its yellow paint.
    auto yellow = [](const Vec3& c) { return c.r > 0.02f && c.g > 0.6f * c.r && c.r > 1.8f * c.b; };
    for (const char* group : {"Road Surface", "City Blocks", "City Props", "Night Lights", "Ground"}) {
        SCOPED_TRACE(group);
        for (MeshRenderer* r : Under(*engine_, group)) {
            const Material& m = r->currentMaterial();
            // Checked ahead of the transparent skip below, so that glows are tested as well.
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
    // A second complete engine, alive beside the shared one so the two can be compared directly.
    std::unique_ptr<Engine> again = Build();
    std::size_t compared = 0;
    for (const char* group : {"Road Surface", "City Blocks", "City Props", "Night Lights", "Ground"}) {
        const auto mine = Under(*engine_, group), theirs = Under(*again, group);
        // Equal sizes are asserted first because the loop indexes both lists together.
        ASSERT_EQ(mine.size(), theirs.size()) << group;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            ASSERT_EQ(mine[i]->mesh, theirs[i]->mesh);
            const MeshData &a = Drawn(*engine_, *mine[i]), &b = Drawn(*again, *theirs[i]);
            ASSERT_EQ(a.indices, b.indices) << mine[i]->mesh;
            ASSERT_EQ(a.vertices.size(), b.vertices.size()) << mine[i]->mesh;
            for (std::size_t v = 0; v < a.vertices.size(); ++v) {
                // Exact equality, with no tolerance: the same map has to give the same floats, not
                // merely close ones.
                ASSERT_EQ(a.vertices[v].position, b.vertices[v].position) << mine[i]->mesh;
                ASSERT_EQ(a.vertices[v].tint, b.vertices[v].tint) << mine[i]->mesh;
            }
            ++compared;
        }
    }
    // Two empty groups would also compare equal, so the total shows that real meshes were matched.
    EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace busline::test
