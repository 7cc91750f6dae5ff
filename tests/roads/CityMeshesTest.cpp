/*
 * Checks prop meshes as plain vertex and index data, with no engine or world. One test builds each
 * listed name through MeshLibrary and checks its extents, winding and scale. The other compares a
 * lamp with the separate mesh of its glow, found by adding "_glow" to the name.
 */
#include <gtest/gtest.h>

#include "content/CityMeshes.h"
#include "content/MeshLibrary.h"

namespace busline::test {
namespace {

TEST(CityMeshes, EveryPropStandsOnTheGroundInsideAUnitBoxWoundOutwards) {
    ASSERT_GE(CityMeshes::Names().size(), 7u);
    for (const std::string& name : CityMeshes::Names()) {
        SCOPED_TRACE(name);
        const auto mesh = MeshLibrary::Build(name);  // reachable through the library too
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->triangleCount(), 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh->vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        EXPECT_GE(lo.y, -1e-4f);
        EXPECT_LE(hi.y, 1.0f + 1e-4f);
        // The footprint may reach 1 to either side of the origin, so 2 across, while the height is
        // held to 1.
        EXPECT_LE(glm::max(glm::abs(lo.x), glm::abs(hi.x)), 1.0f);
        EXPECT_LE(glm::max(glm::abs(lo.z), glm::abs(hi.z)), 1.0f);
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const MeshVertex &a = mesh->vertices[mesh->indices[t]], &b = mesh->vertices[mesh->indices[t + 1]],
                             &c = mesh->vertices[mesh->indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) continue;  // poles of lathed shapes
            // The cross product follows the corner order, so a positive dot means that winding and
            // stored normals agree. Summing the three normals judges the triangle as a whole where
            // smooth shading tilts a single corner.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
        EXPECT_GT(CityMeshes::NaturalScale(name), 0.9f);
    }
    EXPECT_FALSE(CityMeshes::Build("no_such_prop"));
    EXPECT_FLOAT_EQ(CityMeshes::NaturalScale("no_such_prop"), 1.0f);
}

TEST(CityMeshes, EachGlowSitsOnItsFixture) {
    for (const char* fixture : {"street_lamp"}) {
        SCOPED_TRACE(fixture);
        const auto body = CityMeshes::Build(fixture), glow = CityMeshes::Build(std::string(fixture) + "_glow");
        ASSERT_TRUE(body && glow);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : body->vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        for (const MeshVertex& v : glow->vertices) {
            // For a fixture 1 high, each glow vertex must be at 0.5 or above.
            EXPECT_GE(v.position.y, 0.5f * hi.y) << "the glow hangs low";
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, lo - Vec3(0.02f))) &&
                        glm::all(glm::lessThanEqual(v.position, hi + Vec3(0.02f))))
                << "the glow floats off its fixture";
        }
    }
}

}  // namespace
}  // namespace busline::test
