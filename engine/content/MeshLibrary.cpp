/*
 * Serves as the single lookup from mesh name to geometry. Build tries the basic shapes and simple
 * props made here, then asks the vehicle, people, prop, traffic and city sets in turn, and the
 * first match wins. An unknown name falls through to the city set, which returns nullopt. Names
 * joins the local names with those of the same five sets, so a mesh added here needs both a branch
 * in Build and an entry in that list.
 */
#include "content/MeshLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/CityMeshes.h"
#include "content/MeshBuilder.h"
#include "content/PeopleMeshes.h"
#include "content/PropMeshes.h"
#include "content/TrafficMeshes.h"
#include "content/VehicleMeshes.h"

namespace busline {
namespace {
const Vec3 kGlass{0.15f, 0.2f, 0.26f};
const Vec3 kTyre{0.12f, 0.12f, 0.12f};
const Vec3 kHub{0.75f, 0.75f, 0.78f};
const Vec3 kAsphalt{0.32f, 0.32f, 0.34f};
const Vec3 kBark{0.42f, 0.28f, 0.16f};
const Vec3 kLeaves{0.28f, 0.55f, 0.22f};
const Vec3 kWindow{0.3f, 0.36f, 0.46f};

MeshData Wheel() {
    MeshBuilder b;
    // Cylinders are built along Y; the quarter turn about Z lays the axle along X.
    b.SetPlacement(glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1)));
    // The hub is 0.02 longer than the tyre, so its caps stand 0.01 proud at either end and are not
    // hidden.
    b.Cylinder({0, 0, 0}, 0.5f, 1.0f, 20, kTyre).Cylinder({0, 0, 0}, 0.28f, 1.02f, 12, kHub);
    return b.Build();
}

MeshData BusBody() {
    MeshBuilder b;
    // The shell spans y = -0.5 to 0.4 and the roof fills the rest up to 0.5, so the body is
    // centred on the origin rather than standing on it.
    b.Box({0, -0.05f, 0}, {1.0f, 0.9f, 1.0f});
    // The window band sits just proud of the shell so it never z-fights.
    b.Box({0, 0.22f, -0.02f}, {1.006f, 0.3f, 0.9f}, kGlass);
    // Half the pane's 0.006 depth lies ahead of the shell's front at z = 0.5.
    b.Box({0, 0.18f, 0.5f}, {0.9f, 0.42f, 0.006f}, kGlass);
    b.Box({0, 0.45f, 0}, {0.96f, 0.1f, 0.98f});
    return b.Build();
}

MeshData Road() {
    MeshBuilder b;
    b.Quad({0, 0, 0}, {1.0f, 1.0f}, kAsphalt);
    // Dashes cover z = -0.375 to -0.125 and 0.125 to 0.375. The gap between them is 0.25, and the
    // 0.125 left at each end makes the same gap when tiles are laid end to end. The 0.002 lift
    // keeps the paint off the asphalt's plane.
    for (int i = 0; i < 2; ++i) b.Quad({0, 0.002f, -0.25f + 0.5f * float(i)}, {0.03f, 0.25f});
    b.Quad({-0.46f, 0.002f, 0}, {0.02f, 1.0f});
    b.Quad({0.46f, 0.002f, 0}, {0.02f, 1.0f});
    return b.Build();
}

MeshData Tree() {
    MeshBuilder b;
    b.Cylinder({0, 0.2f, 0}, 0.07f, 0.4f, 8, kBark);
    b.Cone({0, 0.3f, 0}, 0.45f, 0.45f, 10, kLeaves).Cone({0, 0.55f, 0}, 0.35f, 0.45f, 10, kLeaves);
    return b.Build();
}

MeshData Shelter() {
    MeshBuilder b;
    b.Box({0, 0.96f, 0}, {1.0f, 0.08f, 1.0f});
    // The glass closes the back at -Z; nothing closes +Z, so the front is open.
    b.Box({0, 0.48f, -0.47f}, {0.96f, 0.88f, 0.04f}, kGlass);
    for (float x : {-0.47f, 0.47f}) b.Box({x, 0.46f, -0.2f}, {0.05f, 0.92f, 0.6f});
    b.Box({0, 0.25f, -0.3f}, {0.8f, 0.05f, 0.25f});
    return b.Build();
}

MeshData Building() {
    MeshBuilder b;
    b.Box({0, 0.5f, 0}, {1.0f, 1.0f, 1.0f});
    constexpr int kFloors = 4, kColumns = 3;
    for (int f = 0; f < kFloors; ++f) {
        // Rows sit at 0.18, 0.40, 0.62 and 0.84; with half a pane added, the top one ends at 0.90,
        // below the roof.
        const float y = 0.18f + 0.22f * float(f);
        for (int c = 0; c < kColumns; ++c) {
            const float t = -0.3f + 0.3f * float(c);
            // Panes are centred on the wall plane and so stand out by 0.005. The next line swaps
            // width and depth for the side walls.
            b.Box({t, y, 0.5f}, {0.16f, 0.12f, 0.01f}, kWindow).Box({t, y, -0.5f}, {0.16f, 0.12f, 0.01f}, kWindow);
            b.Box({0.5f, y, t}, {0.01f, 0.12f, 0.16f}, kWindow).Box({-0.5f, y, t}, {0.01f, 0.12f, 0.16f}, kWindow);
        }
    }
    return b.Build();
}
}  // namespace

std::optional<MeshData> MeshLibrary::Build(std::string_view name) {
    // The builder is a temporary, but Build moves the mesh out of it before it is destroyed.
    if (name == "box") return MeshBuilder().Box({0, 0, 0}, Vec3(1.0f)).Build();
    if (name == "cylinder") return MeshBuilder().Cylinder({0, 0, 0}, 0.5f, 1.0f, 20).Build();
    if (name == "sphere") return MeshBuilder().Sphere({0, 0, 0}, 0.5f, 18, 12).Build();
    if (name == "capsule") return MeshBuilder().Capsule({0, 0, 0}, 0.25f, 1.0f).Build();
    if (name == "plane") return MeshBuilder().Quad({0, 0, 0}, {1.0f, 1.0f}).Build();
    if (name == "road") return Road();
    if (name == "wheel") return Wheel();
    if (name == "bus_body") return BusBody();
    // With the radius at half the height there is no straight wall, so this is a sphere from y =
    // -1 to 0. Its top touches the origin, and the limb hangs below it.
    if (name == "person_limb") return MeshBuilder().Capsule({0, -0.5f, 0}, 0.5f, 1.0f, 10).Build();
    if (name == "tree") return Tree();
    if (name == "shelter") return Shelter();
    if (name == "building") return Building();
    if (auto mesh = VehicleMeshes::Build(name)) return mesh;
    if (auto mesh = PeopleMeshes::Build(name)) return mesh;
    if (auto mesh = PropMeshes::Build(name)) return mesh;
    if (auto mesh = TrafficMeshes::Build(name)) return mesh;
    return CityMeshes::Build(name);
}

const std::vector<std::string>& MeshLibrary::Names() {
    // Gathered once, on the first call; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"box",  "cylinder",    "sphere", "capsule", "plane",   "road",
                                     "wheel", "bus_body", "person_limb", "tree",   "shelter", "building"};
        for (const auto* more : {&VehicleMeshes::Names(), &PeopleMeshes::Names(), &PropMeshes::Names(), &TrafficMeshes::Names(), &CityMeshes::Names()})
            all.insert(all.end(), more->begin(), more->end());
        return all;
    }();
    return names;
}

}  // namespace busline
