#include <gtest/gtest.h>

#include "gfx/MeshLibrary.h"

namespace busline::test {
namespace {

struct Extent {
    const char* name;
    Vec3 min, max;
};

// Every mesh fits its documented unit box (within the window band's proud faces).
const Extent kExtents[] = {
    {"box", Vec3(-0.5f), Vec3(0.5f)},           {"cylinder", Vec3(-0.5f), Vec3(0.5f)},
    {"sphere", Vec3(-0.5f), Vec3(0.5f)},        {"capsule", {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
    {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}, {"road", {-0.5f, 0, -0.5f}, {0.5f, 0.01f, 0.5f}},
    {"wheel", Vec3(-0.51f, -0.5f, -0.5f), Vec3(0.51f, 0.5f, 0.5f)}, {"bus_body", Vec3(-0.51f), Vec3(0.51f)},
    {"person_torso", Vec3(-0.5f), Vec3(0.5f)},  {"person_limb", {-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f}},
    {"person_head", Vec3(-0.5f), Vec3(0.5f)},   {"tree", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    {"shelter", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}}, {"building", {-0.51f, 0, -0.51f}, {0.51f, 1, 0.51f}},
};

TEST(MeshLibrary, EveryNamedMeshFitsItsUnitBox) {
    ASSERT_EQ(MeshLibrary::Names().size(), std::size(kExtents));
    for (const Extent& e : kExtents) {
        const auto mesh = MeshLibrary::Build(e.name);
        ASSERT_TRUE(mesh) << e.name;
        ASSERT_GT(mesh->triangleCount(), 0u) << e.name;
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(lo[a], e.min[a] - 1e-3f) << e.name << " axis " << a;
            EXPECT_LE(hi[a], e.max[a] + 1e-3f) << e.name << " axis " << a;
            // And fills it: the transform's scale is the object's size.
            if (e.max[a] - e.min[a] >= 0.5f) {
                EXPECT_GT(hi[a] - lo[a], 0.8f * (e.max[a] - e.min[a])) << e.name << " axis " << a;
            }
        }
    }
}

// Culling relies on it: each triangle winds counter-clockwise around its normals.
TEST(MeshLibrary, TrianglesWindAroundTheirNormalsAndIndicesAreInRange) {
    for (const std::string& name : MeshLibrary::Names()) {
        const auto mesh = MeshLibrary::Build(name);
        ASSERT_TRUE(mesh);
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const auto ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
            ASSERT_LT(std::max({ia, ib, ic}), mesh->vertices.size()) << name;
            const MeshVertex &a = mesh->vertices[ia], &b = mesh->vertices[ib], &c = mesh->vertices[ic];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) continue;  // the poles of lathed shapes
            const Vec3 normal = a.normal + b.normal + c.normal;
            EXPECT_GT(glm::dot(face, normal), 0.0f) << name << " triangle " << t / 3;
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << name;
        }
    }
}

TEST(MeshLibrary, BusBodyCarriesADarkWindowBand) {
    const auto bus = MeshLibrary::Build("bus_body");
    ASSERT_TRUE(bus);
    int dark = 0, plain = 0;
    for (const MeshVertex& v : bus->vertices) (v.tint.r < 0.5f ? dark : plain)++;
    EXPECT_GT(dark, 0);
    EXPECT_GT(plain, 0);
}

TEST(MeshLibrary, UnknownNameBuildsNothing) { EXPECT_FALSE(MeshLibrary::Build("teapot")); }

}  // namespace
}  // namespace busline::test
