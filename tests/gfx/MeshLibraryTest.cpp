/*
 * Checks the meshes that MeshLibrary builds by name, and the JSON templates that place them,
 * against the geometric rules that rendering and the bus models depend on. Most tests build a mesh
 * through Mesh, then measure its vertices with BoundsOf or its triangles with SignedVolume and
 * OpenEdge. The template tests read files under the assets folder, walk the object tree with
 * Child, Component and FindId, and compare scales and positions with the measured bounds. The last
 * tests drive SolidBuilder directly and reuse the same measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "content/CityMeshes.h"
#include "content/MeshLibrary.h"
#include "content/PeopleMeshes.h"
#include "content/PropMeshes.h"
#include "content/SolidBuilder.h"
#include "content/VehicleMeshes.h"

namespace busline::test {
namespace {

using Json = nlohmann::json;

struct Bounds {
    // Starts inside out so that the first vertex replaces both corners. A mesh without vertices
    // keeps min above max and reach at 0.
    Vec3 min{1e9f}, max{-1e9f};
    float reach = 0.0f;  // farthest vertex from the origin
};

// Works in the mesh's own units; callers multiply by the unit size when they need metres. It reads
// vertices, not indices, so a vertex that no triangle uses still widens the box.
Bounds BoundsOf(const MeshData& mesh) {
    Bounds b;
    for (const MeshVertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
        b.reach = std::max(b.reach, glm::length(v.position));
    }
    return b;
}

// Throws on an unknown name, so a typo fails the test with that name in the message instead of
// dereferencing an empty result.
MeshData Mesh(const std::string& name) {
    auto mesh = MeshLibrary::Build(name);
    if (!mesh) throw std::runtime_error("no mesh " + name);
    return *mesh;
}

// Through the divergence theorem: positive when every face winds outward.
float SignedVolume(const MeshData& mesh) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a
    // closed surface the parts outside the solid cancel: a unit box gives 1, and the same box with
    // its triangles reversed gives -1. On an open surface the sum depends on where the origin
    // lies, so pair this with OpenEdge.
    double v = 0.0;
    // Writing t + 2 on the left avoids subtracting from an unsigned size, which would wrap on an
    // empty mesh, and leaves out an incomplete last triangle.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                   c = mesh.vertices[mesh.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

// A closed surface crosses every edge once each way. Positions are welded, so
// parts meeting at shared corners still count; degenerate triangles (the poles
// of lathed shapes) are skipped. Returns the first unmatched edge, if any.
std::optional<std::string> OpenEdge(const MeshData& mesh) {
    // Rounds a position to a grid of 0.0001 units, giving integers that compare exactly as map
    // keys. For example 0.5 and 0.50001 both become 5000, so separate vertices with different
    // normals or tints still weld into one corner.
    auto key = [&](std::uint32_t i) {
        const Vec3 p = mesh.vertices[i].position * 1e4f;
        return std::array<long, 3>{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<std::array<long, 3>, 3> k{key(mesh.indices[t]), key(mesh.indices[t + 1]), key(mesh.indices[t + 2])};
        // Once two corners weld, the other two edges run from one point to the other and back,
        // cancelling each other, so skipping the triangle hides no gap.
        if (k[0] == k[1] || k[1] == k[2] || k[2] == k[0]) continue;
        // Edges are counted with their direction. Neighbouring triangles that wind alike cross
        // their shared edge in opposite directions.
        for (int e = 0; e < 3; ++e) ++edges[{k[std::size_t(e)], k[std::size_t((e + 1) % 3)]}];
    }
    // The counts must match, not just exist: two boxes touching along an edge may give 2 each way
    // and pass. A single flipped triangle gives 2 one way and none back, so it is caught as well
    // as a hole.
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) {
            const auto& p = edge.first;
            // Turns grid steps back into mesh units, so a key of 5000 is printed as 0.5.
            return "edge from (" + std::to_string(p[0] * 1e-4) + ", " + std::to_string(p[1] * 1e-4) + ", " + std::to_string(p[2] * 1e-4) + ")";
        }
    }
    return std::nullopt;
}

bool IsCityMesh(const std::string& name) {
    const auto& city = CityMeshes::Names();
    return std::find(city.begin(), city.end(), name) != city.end();
}

// Open by design: flat ground pieces and the rest area's painted lines.
const std::set<std::string> kOpen = {"plane", "road", "rest_area"};

// --- Every mesh ------------------------------------------------------------

bool InFamily(const std::vector<std::string>& family, const std::string& name) {
    return std::find(family.begin(), family.end(), name) != family.end();
}

// The ASSERT checks leave the test at the first broken mesh, so later names go unchecked until
// that one is mended. The EXPECT checks let the loop carry on.
TEST(MeshLibrary, EveryNamedMeshBuildsWithinTheCullingReach) {
    std::set<std::string> seen;
    for (const std::string& name : MeshLibrary::Names()) {
        SCOPED_TRACE(name);
        // insert reports false in second when the name was already in the set, which exposes a
        // duplicate in the list.
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        const MeshData mesh = Mesh(name);
        ASSERT_GT(mesh.triangleCount(), 0u);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // The winding and volume tests index the vertex array with these values and no bounds
        // check of their own, so a bad index should show up here.
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        // The renderer culls library meshes by a sphere 1.05 times the scale;
        // the older meshes standing on y = 0 reach their top corners.
        const bool strict = InFamily(VehicleMeshes::Names(), name) || InFamily(PeopleMeshes::Names(), name) || InFamily(PropMeshes::Names(), name);
        // A unit-wide mesh standing on y = 0 and 1 high has its top corners at sqrt(0.25 + 1 +
        // 0.25), about 1.22, from the origin. That passes 1.25 but not 1.05, while a box centred
        // on the origin reaches only about 0.87.
        EXPECT_LE(BoundsOf(mesh).reach, strict ? 1.05f : 1.25f);
    }
}

// Culling relies on it: each triangle winds counter-clockwise around its normals.
TEST(MeshLibrary, TrianglesWindAroundTheirNormals) {
    for (const std::string& name : MeshLibrary::Names()) {
        const MeshData mesh = Mesh(name);
        int wrong = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const MeshVertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]], &c = mesh.vertices[mesh.indices[t + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise, and
            // its length is twice the triangle's area.
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Slivers at the poles of lathed shapes have no direction to speak of.
            const float longest = std::max({glm::length(b.position - a.position), glm::length(c.position - b.position), glm::length(a.position - c.position)});
            // Twice the area equals the longest side times the height over it, so this skips
            // triangles whose height is at most 1/10000 of that side, whatever the mesh's size.
            // The equality also catches triangles collapsed to a point.
            if (glm::length(face) <= 1e-4f * longest * longest) continue;
            // Summing the three normals allows smooth shading, where a single normal may lean well
            // away from the flat face. A sum at right angles to the face counts as wrong too.
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << name;
        }
        // Wrong triangles are totalled so that a reversed mesh reports one failure with a count,
        // not one for each triangle.
        EXPECT_EQ(wrong, 0) << name;
    }
}

// Flat pieces listed in kOpen and the city meshes are left out, since this test demands a closed
// surface. The volume's sign adds what OpenEdge cannot see: a mesh turned wholly inside out still
// has matching edges.
TEST(MeshLibrary, SolidMeshesAreClosedAndFaceOutward) {
    for (const std::string& name : MeshLibrary::Names()) {
        if (kOpen.count(name) || IsCityMesh(name)) continue;
        SCOPED_TRACE(name);
        const MeshData mesh = Mesh(name);
        const auto open = OpenEdge(mesh);
        // The streamed message is evaluated only when the expectation fails, which is when open
        // holds a value, so the dereference is valid.
        EXPECT_FALSE(open) << *open;
        EXPECT_GT(SignedVolume(mesh), 0.0f);
    }
}

// An outer limit for one mesh, in its own units. The vertices may stop short of it but not pass it
// by more than the test's tolerance.
struct Extent {
    const char* name;
    Vec3 min, max;
};

// The unit meshes fill the box their object's scale sizes.
const Extent kExtents[] = {
    {"box", Vec3(-0.5f), Vec3(0.5f)},
    {"cylinder", Vec3(-0.5f), Vec3(0.5f)},
    {"sphere", Vec3(-0.5f), Vec3(0.5f)},
    {"capsule", {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
    {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {"road", {-0.5f, 0, -0.5f}, {0.5f, 0.01f, 0.5f}},
    {"wheel", {-0.51f, -0.5f, -0.5f}, {0.51f, 0.5f, 0.5f}},
    {"bus_body", Vec3(-0.51f), Vec3(0.51f)},
    {"person_limb", {-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f}},
    {"tree", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    {"shelter", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    {"building", {-0.51f, 0, -0.51f}, {0.51f, 1, 0.51f}},
    {"bus_wheel", {-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.5f}},
    {"bus_wheel_twin", {-0.35f, -0.5f, -0.5f}, {0.35f, 0.5f, 0.5f}},
    {"bus_steering_wheel", {-0.5f, -0.5f, -0.1f}, {0.5f, 0.5f, 0.1f}},
    {"bus_lamp", Vec3(-0.5f), Vec3(0.5f)},
    {"person_torso", Vec3(-0.5f), Vec3(0.5f)},
    {"person_head", Vec3(-0.5f), Vec3(0.5f)},
    {"person_arm", {-0.5f, -1, -0.5f}, {0.5f, 0.06f, 0.5f}},
    {"person_leg", {-0.5f, -1, -0.5f}, {0.5f, 0.06f, 0.5f}},
    {"person_skirt", Vec3(-0.5f), Vec3(0.5f)},
    {"person_shoe", Vec3(-0.5f), Vec3(0.5f)},
    {"wash_brush", Vec3(-0.5f), Vec3(0.5f)},
};

TEST(MeshLibrary, UnitMeshesFillTheirBox) {
    for (const Extent& e : kExtents) {
        SCOPED_TRACE(e.name);
        const Bounds b = BoundsOf(Mesh(e.name));
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(b.min[a], e.min[a] - 1e-3f) << "axis " << a;
            EXPECT_LE(b.max[a], e.max[a] + 1e-3f) << "axis " << a;
            // Axes at least 0.5 wide must also be more than 80% filled: the capsule's x limit is
            // 0.5 wide, so it must span over 0.4. Thinner axes have only the outer limit; the
            // plane's y range is 0, and a strict 0 > 0 would fail it.
            if (e.max[a] - e.min[a] >= 0.5f) {
                EXPECT_GT(b.max[a] - b.min[a], 0.8f * (e.max[a] - e.min[a])) << "axis " << a;
            }
        }
    }
}

// A known prefix must not be enough: one name stops right after the kind, another adds a part to a
// kind that exists.
TEST(MeshLibrary, UnknownNameBuildsNothing) {
    EXPECT_FALSE(MeshLibrary::Build("teapot"));
    EXPECT_FALSE(MeshLibrary::Build("citybus_"));
    EXPECT_FALSE(MeshLibrary::Build("coach_roof"));
}

// --- Looks -----------------------------------------------------------------

// The body's colour is its material's: no tint may shade the paint.
TEST(VehicleMeshes, BodiesTakeThePaintWhileTrimAndInteriorKeepTheirOwn) {
    for (const char* kind : {"citybus", "coach", "minibus"}) {
        SCOPED_TRACE(kind);
        // An exact comparison is meant, because even a slight tint would alter the paint colour.
        for (const MeshVertex& v : Mesh(std::string(kind) + "_body").vertices) ASSERT_EQ(v.tint, Vec3(1.0f));
        for (const char* part : {"_trim", "_interior", "_lights"}) {
            // Colours are cut to hundredths before counting, so 0.204 and 0.209 both become 20 and
            // tiny differences don't pass as separate colours.
            std::set<std::array<int, 3>> tints;
            for (const MeshVertex& v : Mesh(std::string(kind) + part).vertices)
                tints.insert({int(v.tint.r * 100), int(v.tint.g * 100), int(v.tint.b * 100)});
            EXPECT_GE(tints.size(), 4u) << part;
        }
    }
}

TEST(VehicleMeshes, TwinWheelsAreWiderAndBothHaveDarkTyresRoundSilverRims) {
    const Bounds single = BoundsOf(Mesh("bus_wheel")), twin = BoundsOf(Mesh("bus_wheel_twin"));
    EXPECT_GT(twin.max.x - twin.min.x, 1.5f * (single.max.x - single.min.x));
    for (const char* name : {"bus_wheel", "bus_wheel_twin"}) {
        int tyre = 0, rim = 0;
        for (const MeshVertex& v : Mesh(name).vertices) {
            // The axle runs along X, so distance from it uses only y and z. The tyre's outer edge
            // is at 0.5.
            const float r = std::hypot(v.position.y, v.position.z);
            // Each dark vertex beyond 0.45 adds 1 and a pale one subtracts 1000, so one pale
            // vertex outweighs as many as 1000 dark ones and the final check fails.
            if (r > 0.45f) tyre += v.tint.r < 0.2f ? 1 : -1000;
            if (r < 0.36f && r > 0.3f && v.tint.r > 0.6f) ++rim;
        }
        EXPECT_GT(tyre, 0) << name;
        EXPECT_GT(rim, 0) << name;
    }
}

// Any vertex with red at 0.2 or less is taken for part of an eye, and must lie toward +Z, the
// front, and above the head's middle. Another dark feature on the head mesh would fall under the
// same limits.
TEST(PeopleMeshes, TheFaceLooksForward) {
    int eyes = 0;
    for (const MeshVertex& v : Mesh("person_head").vertices) {
        if (v.tint.r > 0.2f) continue;
        ++eyes;
        EXPECT_GT(v.position.z, 0.35f);
        EXPECT_GT(v.position.y, 0.0f);
    }
    // Without this the test would pass on a head that has no dark vertices at all.
    EXPECT_GT(eyes, 0);
    // Hair sits over the crown and back, never across the face.
    for (const std::string& hair : PeopleMeshes::Names()) {
        // rfind with position 0 matches only at the start, so it works as a prefix test. The beard
        // and the cap are exempt from the limit below.
        if (hair.rfind("person_hair_", 0) != 0 || hair == "person_hair_beard" || hair == "person_hair_cap") continue;
        for (const MeshVertex& v : Mesh(hair).vertices) {
            if (v.position.z > 0.42f) {
                EXPECT_GT(v.position.y, 0.15f) << hair;
            }
        }
    }
}

// --- Templates agree with the meshes -----------------------------------------

std::filesystem::path Assets() { return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets"; }

// Throws when the file can't be opened, and the parser throws on malformed JSON, so either case
// fails the calling test.
Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Json::parse(in);
}

// Looks at direct children only and returns the first match, or null. The pointer refers into the
// caller's document, which must outlive it.
const Json* Child(const Json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const Json& c : object.at("children")) {
        if (c.value("name", "") == name) return &c;
    }
    return nullptr;
}

// The same contract as Child: first match or null, pointing into the given object.
const Json* Component(const Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object.at("components")) {
        if (c.value("type", "") == type) return &c;
    }
    return nullptr;
}

// Searches depth first and includes the object itself, so an id is found at whatever level it
// sits.
const Json* FindId(const Json& object, const std::string& id) {
    if (object.value("id", "") == id) return &object;
    if (!object.contains("children")) return nullptr;
    for (const Json& c : object.at("children")) {
        if (const Json* found = FindId(c, id)) return found;
    }
    return nullptr;
}

// The presence check must come first, because operator[] on a const Json object requires the key
// to exist.
Vec3 VecOf(const Json& object, const char* key, Vec3 fallback) {
    if (!object.contains(key)) return fallback;
    const Json& a = object[key];
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// Pairs a template's file name with the prefix its meshes carry.
struct BusCase {
    const char* templateName;
    const char* kind;
};

TEST(VehicleMeshes, BusTemplatesShowTheirKindsMeshesAtTheColliderSize) {
    for (const BusCase& c : {BusCase{"CityBus", "citybus"}, BusCase{"Coach", "coach"}, BusCase{"Minibus", "minibus"}}) {
        SCOPED_TRACE(c.templateName);
        const Json bus = ReadJson(Assets() / "templates" / (std::string(c.templateName) + ".json"));
        const Json* collider = Component(bus, "BoxCollider");
        ASSERT_NE(collider, nullptr);
        // Mesh bounds times kUnitMetres are compared with this box. With a size of 12 and a centre
        // of 1 along z, the body should run from -5 to 7.
        const Vec3 size = VecOf(*collider, "size", Vec3(1.0f)), center = VecOf(*collider, "center", Vec3(0.0f));
        for (const char* part : {"Body", "Trim", "Windows", "Interior", "Lights"}) {
            const Json* object = Child(bus, part);
            ASSERT_NE(object, nullptr) << part;
            // Equal scales and zero offsets keep the five parts in one coordinate space, so they
            // line up without adjustment.
            EXPECT_EQ(VecOf(*object, "scale", Vec3(1.0f)), Vec3(VehicleMeshes::kUnitMetres)) << part;
            EXPECT_EQ(VecOf(*object, "position", Vec3(0.0f)), Vec3(0.0f)) << part;
            ASSERT_NE(Component(*object, "MeshRenderer"), nullptr) << part;
        }
        // The loop above has already left the test if the body or its renderer is absent, so both
        // pointers can be dereferenced.
        EXPECT_EQ((*Component(*Child(bus, "Body"), "MeshRenderer"))["mesh"], std::string(c.kind) + "_body");
        const Bounds body = BoundsOf(Mesh(std::string(c.kind) + "_body"));
        const float k = VehicleMeshes::kUnitMetres;
        EXPECT_NEAR(body.max.x * k, 0.5f * size.x, 0.01f);
        EXPECT_NEAR(body.max.z * k, center.z + 0.5f * size.z, 0.05f);
        EXPECT_NEAR(body.min.z * k, center.z - 0.5f * size.z, 0.05f);
        EXPECT_NEAR(body.max.y * k, center.y + 0.5f * size.y, 0.1f);
        // Lamps sit on the body's ends, just proud of them.
        const Json* car = Component(bus, "CarController");
        for (const char* list : {"headlights", "leftIndicators", "rightIndicators", "brakeLights"}) {
            for (const Json& id : (*car)[list]) {
                const Json* lamp = FindId(bus, id.get<std::string>());
                ASSERT_NE(lamp, nullptr) << id;
                // Taking the absolute value lets one limit serve lamps at the front and the rear.
                // Each must be past the body's end by less than 0.05.
                const float z = std::abs(VecOf(*lamp, "position", Vec3(0.0f)).z);
                EXPECT_GT(z, body.max.z * k) << id;
                EXPECT_LT(z, body.max.z * k + 0.05f) << id;
            }
        }
    }
}

TEST(VehicleMeshes, DoorLeavesSpanTheirHingesAndWheelsTheModelsRadius) {
    for (const BusCase& c : {BusCase{"CityBus", "citybus"}, BusCase{"Coach", "coach"}, BusCase{"Minibus", "minibus"}}) {
        SCOPED_TRACE(c.templateName);
        const Json bus = ReadJson(Assets() / "templates" / (std::string(c.templateName) + ".json"));
        const Json* doors = Child(bus, "Doors");
        ASSERT_NE(doors, nullptr);
        for (const Json& door : (*doors)["children"]) {
            const Json* hinge = Child(door, "Hinge");
            ASSERT_NE(hinge, nullptr);
            // The hinge's distance from the door's centre is half the leaf's width. A hinge at z =
            // -0.6 therefore needs a leaf from -0.6 to 0.6 once scaled to metres.
            const float half = std::abs(VecOf(*hinge, "position", Vec3(0.0f)).z);
            const Json* panel = Child(*hinge, "Panel");
            ASSERT_NE(panel, nullptr);
            const std::string mesh = (*Component(*panel, "MeshRenderer"))["mesh"];
            // The mesh name must begin with this bus's kind, so a leaf made for another bus is
            // rejected.
            EXPECT_EQ(mesh.rfind(c.kind, 0), 0u) << mesh;
            const Bounds leaf = BoundsOf(Mesh(mesh));
            EXPECT_NEAR(leaf.max.z * VehicleMeshes::kUnitMetres, half, 0.03f) << door["name"];
            EXPECT_NEAR(leaf.min.z * VehicleMeshes::kUnitMetres, -half, 0.03f) << door["name"];
        }
        const Json model = ReadJson(Assets() / "vehicles" / (std::string(c.templateName) + ".json"));
        const float radius = model["wheelRadius"];
        for (const Json& wheel : (*Child(bus, "Wheels"))["children"]) {
            const Json* tyre = Child(wheel, "Tyre");
            ASSERT_NE(tyre, nullptr);
            // A wheel mesh is 1 across, so its scale is the diameter: a radius of 0.48 needs a
            // scale of 0.96.
            EXPECT_NEAR(VecOf(*tyre, "scale", Vec3(1.0f)).y, 2.0f * radius, 0.01f) << wheel["name"];
        }
    }
}

// Every renderer in every template names a mesh that exists (else it draws as
// a box), and meshes made in metres sit under the scale that undoes their
// shrinking, counted down the object path.
void CheckRenderers(const Json& object, Vec3 scale, const std::string& path, int& checked) {
    // scale is passed by value, so each branch multiplies its own copy and siblings don't affect
    // each other. A parent at 2 with a child at 3 gives 6 for that child.
    scale *= VecOf(object, "scale", Vec3(1.0f));
    const std::string here = path + "/" + object.value("name", object.value("template", "?"));
    if (const Json* renderer = Component(object, "MeshRenderer")) {
        const std::string mesh = renderer->value("mesh", "box");
        EXPECT_TRUE(MeshLibrary::Build(mesh)) << here << ": no mesh " << mesh;
        // Either family may own the mesh, so both are asked, and a unit above 1 wins over a plain
        // 1. A result of 1 leaves the object free to use whatever scale it likes.
        const float unit = std::max(VehicleMeshes::UnitMetres(mesh), PropMeshes::UnitMetres(mesh));
        if (unit != 1.0f) {
            EXPECT_NEAR(scale.x, unit, 1e-4f) << here << " shows " << mesh;
            EXPECT_NEAR(scale.y, unit, 1e-4f) << here << " shows " << mesh;
            EXPECT_NEAR(scale.z, unit, 1e-4f) << here << " shows " << mesh;
        }
        ++checked;
    }
    if (!object.contains("children")) return;
    for (const Json& child : object.at("children")) CheckRenderers(child, scale, here, checked);
}

TEST(MeshLibrary, TemplatesNameRealMeshesAtTheirUnitScale) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "templates")) {
        if (entry.path().extension() == ".json") CheckRenderers(ReadJson(entry.path()), Vec3(1.0f), entry.path().filename().string(), checked);
    }
    // Guards against passing after checking next to nothing, for instance when the folder holds
    // few templates.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(VehicleMeshes::UnitMetres("citybus_door_glass"), VehicleMeshes::kUnitMetres);
    EXPECT_EQ(VehicleMeshes::UnitMetres("bus_wheel"), 1.0f);
    EXPECT_EQ(PropMeshes::UnitMetres("stop_sign"), PropMeshes::kStopUnitMetres);
    EXPECT_EQ(PropMeshes::UnitMetres("wash_bay"), PropMeshes::kBayUnitMetres);
}

// --- The solid builder ---------------------------------------------------------

TEST(SolidBuilder, LoftsWindOutwardWhateverTheOutlineOrderOrAMirror) {
    const auto square = SolidBuilder::RoundedRect({-1, -1}, {1, 1}, 0.3f, 2);
    // Reversing the points turns the outline's winding round, and the mirror below does the same
    // through its negative determinant. Together with three axes this makes 12 lofts, including
    // those where both reversals apply at once.
    const std::vector<Vec2> reversed(square.rbegin(), square.rend());
    const Mat4 mirror = glm::scale(Mat4(1.0f), {-1, 1, 1});
    for (const auto& outline : {square, reversed}) {
        for (const Mat4& placement : {Mat4(1.0f), mirror}) {
            for (auto axis : {SolidBuilder::Axis::X, SolidBuilder::Axis::Y, SolidBuilder::Axis::Z}) {
                SolidBuilder b;
                b.SetPlacement(placement);
                // The rings are listed from 2 down to 0, so the loft also has to cope with
                // descending positions.
                b.Loft(axis, {{outline, 2.0f}, {outline, 0.0f}}, Vec3(1.0f), true);
                const MeshData mesh = b.Build();
                EXPECT_GT(SignedVolume(mesh), 0.0f);
                EXPECT_FALSE(OpenEdge(mesh));
            }
        }
    }
}

TEST(SolidBuilder, LoftRejectsRingsOfDifferentSizes) {
    SolidBuilder b;
    try {
        // The message must give the offending ring's index and both point counts. If nothing is
        // thrown, FAIL reports it; an exception of another type escapes the catch and fails the
        // test.
        b.Loft(SolidBuilder::Axis::Y, {{SolidBuilder::Ellipse({0, 0}, {1, 1}, 8), 0}, {SolidBuilder::Ellipse({0, 0}, {1, 1}, 6), 1}}, Vec3(1.0f));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("ring 1 has 6 points, ring 0 has 8"), std::string::npos) << e.what();
    }
}

TEST(SolidBuilder, LetteringLaysOneBoxPerRunOfDots) {
    struct Case {
        const char* text;
        int boxes;
    };
    // T: a bar over a stem; E: three bars and two dots; unknown characters are gaps.
    for (const Case& c : {Case{"T", 5}, Case{"E", 5}, Case{"T~T", 10}, Case{"", 0}}) {
        SolidBuilder b;
        b.Lettering(c.text, {0, 0, 0}, 0.1f, 0.02f, Vec3(1.0f));
        // A box has 6 faces of 2 triangles, so the 10 boxes of "T~T" make 120 triangles and empty
        // text makes none.
        EXPECT_EQ(b.Build().triangleCount(), std::size_t(12 * c.boxes)) << c.text;
    }
    // The width is eleven times the 0.1 passed in, and the unknown middle character contributes to
    // it even though it lays no boxes.
    EXPECT_FLOAT_EQ(SolidBuilder::LetteringWidth("T~T", 0.1f), 1.1f);
    SolidBuilder b;
    b.Lettering("TT", {1.0f, 2.0f, 0.0f}, 0.1f, 0.02f, Vec3(1.0f));
    const Bounds text = BoundsOf(b.Build());
    // The given position is the middle of the text in x and y, not a corner, while in z it marks
    // the back of the letters.
    EXPECT_NEAR(0.5f * (text.min.x + text.max.x), 1.0f, 1e-5f);
    EXPECT_NEAR(0.5f * (text.min.y + text.max.y), 2.0f, 1e-5f);
    EXPECT_NEAR(text.max.z, 0.0f, 1e-6f);  // it stands out toward -Z
}

}  // namespace
}  // namespace busline::test
