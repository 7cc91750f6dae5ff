/*
 * Builds low-poly trees and street furniture from named recipes of coloured primitives. A static
 * table pairs a name with a size in metres and a function that appends parts to a MeshBuilder.
 * Build looks the name up, sets a placement that shrinks by that size, then runs the function, so
 * recipes can be written in metres. NaturalScale returns the same size to undo the shrink, and
 * Names copies the table's keys, so a new entry reaches the three of them at once.
 */
#include "content/CityMeshes.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "content/MeshBuilder.h"

namespace busline {
namespace {

// Colours keep clear of the buses' yellow, so pictures of the bus stay easy to check.
const Vec3 kBark{0.36f, 0.29f, 0.23f};
const Vec3 kLeaves{0.26f, 0.48f, 0.21f};
const Vec3 kLeavesLight{0.34f, 0.56f, 0.25f};
const Vec3 kNeedles{0.16f, 0.36f, 0.21f};
const Vec3 kMetal{0.42f, 0.44f, 0.47f};
const Vec3 kDarkMetal{0.2f, 0.21f, 0.23f};
const Vec3 kLens{0.86f, 0.86f, 0.82f};
const Vec3 kGlow{1.0f, 0.97f, 0.88f};
const Vec3 kWood{0.5f, 0.37f, 0.3f};
const Vec3 kBinGreen{0.2f, 0.34f, 0.27f};
// Unlit lenses: the game's signal lamps sit over them and show the aspect.
const Vec3 kSignalRed{0.32f, 0.07f, 0.07f};
const Vec3 kSignalAmber{0.3f, 0.17f, 0.1f};
const Vec3 kSignalGreen{0.08f, 0.24f, 0.14f};
const Vec3 kStone{0.66f, 0.64f, 0.6f};
const Vec3 kSoil{0.3f, 0.24f, 0.2f};
const Vec3 kFlowers{0.78f, 0.32f, 0.48f};

// Each part list is authored in metres, then shrunk by its size.
struct Prop {
    float size;  // metres to one unit
    std::function<void(MeshBuilder&)> parts;
};

// Low-poly on purpose: there are hundreds of each in view.
void RoundTree(MeshBuilder& b) {
    b.Cylinder({0, 1.5f, 0}, 0.18f, 3.0f, 4, kBark);
    b.Sphere({0, 4.3f, 0}, 2.2f, 7, 4, kLeaves);
    b.Sphere({0.5f, 5.4f, 0.2f}, 1.5f, 6, 4, kLeavesLight);
}

void ConeTree(MeshBuilder& b) {
    b.Cylinder({0, 0.75f, 0}, 0.15f, 1.5f, 4, kBark);
    // Cones stand on their base and overlap: this one runs from 1.2 to 4.6 m and the next starts
    // at 2.9 m, hiding its apex. The last ends at 8.0 m, the size in the table.
    b.Cone({0, 1.2f, 0}, 1.8f, 3.4f, 7, kNeedles);
    b.Cone({0, 2.9f, 0}, 1.45f, 3.0f, 7, kNeedles);
    b.Cone({0, 4.5f, 0}, 1.0f, 3.5f, 7, kNeedles);
}

void StreetLamp(MeshBuilder& b) {
    b.Box({0, 0.3f, 0}, {0.3f, 0.6f, 0.3f}, kDarkMetal);
    b.Cylinder({0, 3.9f, 0}, 0.08f, 7.8f, 5, kMetal);
    b.Box({0, 7.85f, 1.75f}, {0.08f, 0.08f, 3.5f}, kMetal);
    b.Box({0, 7.82f, 3.6f}, {0.46f, 0.2f, 1.0f}, kDarkMetal);
    // The lens spans 7.65 to 7.73 m and the head starts at 7.72 m, so 0.07 m of it shows below.
    b.Box({0, 7.69f, 3.6f}, {0.36f, 0.08f, 0.8f}, kLens);
}

// Hangs a little below the head, so it shows from the side as well as from under it.
void StreetLampGlow(MeshBuilder& b) { b.Box({0, 7.68f, 3.6f}, {0.38f, 0.12f, 0.84f}, kGlow); }

void Bench(MeshBuilder& b) {
    for (float x : {-0.75f, 0.75f}) {
        b.Box({x, 0.22f, 0.0f}, {0.06f, 0.44f, 0.5f}, kDarkMetal);
        b.Box({x, 0.6f, -0.22f}, {0.06f, 0.5f, 0.06f}, kDarkMetal);
    }
    for (int i = 0; i < 3; ++i) b.Box({0, 0.45f, 0.16f - 0.15f * float(i)}, {1.8f, 0.04f, 0.12f}, kWood);
    for (int i = 0; i < 2; ++i) b.Box({0, 0.62f + 0.16f * float(i), -0.24f}, {1.8f, 0.12f, 0.04f}, kWood);
}

void Bin(MeshBuilder& b) {
    b.Cylinder({0, 0.45f, 0}, 0.28f, 0.9f, 6, kBinGreen);
    b.Cylinder({0, 0.93f, 0}, 0.3f, 0.06f, 6, kDarkMetal);
}

void TrafficLight(MeshBuilder& b) {
    b.Cylinder({0, 2.1f, 0}, 0.07f, 4.2f, 6, kDarkMetal);
    b.Box({0, 3.55f, 0.12f}, {0.34f, 1.0f, 0.22f}, kDarkMetal);
    b.Box({0, 3.55f, 0.0f}, {0.5f, 1.16f, 0.04f}, kDarkMetal);
    // The lens fronts reach z = 0.255, just ahead of the housing at 0.23, so they are not buried
    // in it.
    b.Box({0, 3.85f, 0.24f}, {0.2f, 0.2f, 0.03f}, kSignalRed);
    b.Box({0, 3.55f, 0.24f}, {0.2f, 0.2f, 0.03f}, kSignalAmber);
    b.Box({0, 3.25f, 0.24f}, {0.2f, 0.2f, 0.03f}, kSignalGreen);
}

void FlowerBed(MeshBuilder& b) {
    b.Cylinder({0, 0.2f, 0}, 3.0f, 0.4f, 16, kStone);
    b.Cylinder({0, 0.41f, 0}, 2.75f, 0.02f, 16, kSoil);
    b.Cylinder({0, 0.5f, 0}, 2.2f, 0.2f, 12, kFlowers);
    b.Sphere({0, 1.0f, 0}, 0.9f, 8, 5, kLeavesLight);
}

const std::vector<std::pair<std::string, Prop>>& Props() {
    // Filled on first use and then constant, so pointers from Find stay valid. A size has to cover
    // the parts' reach: the round tree tops out at 5.4 + 1.5 = 6.9 m, which 7 brings to 0.986. The
    // lamp and its glow share 8 so that they line up.
    static const std::vector<std::pair<std::string, Prop>> props = {
        {"tree_round", {7.0f, RoundTree}},
        {"tree_cone", {8.0f, ConeTree}},
        {"street_lamp", {8.0f, StreetLamp}},
        {"street_lamp_glow", {8.0f, StreetLampGlow}},
        {"bench", {1.8f, Bench}},
        {"bin", {1.0f, Bin}},
        {"traffic_light", {4.2f, TrafficLight}},
        {"flower_bed", {6.0f, FlowerBed}},
    };
    return props;
}

const Prop* Find(std::string_view name) {
    for (const auto& [n, prop] : Props())
        if (n == name) return &prop;
    return nullptr;
}

}  // namespace

std::optional<MeshData> CityMeshes::Build(std::string_view name) {
    const Prop* prop = Find(name);
    if (!prop) return std::nullopt;
    MeshBuilder b;
    // Has to come before the parts, because the builder transforms a vertex at the moment it is
    // added.
    b.SetPlacement(glm::scale(Mat4(1.0f), Vec3(1.0f / prop->size)));
    prop->parts(b);
    return b.Build();
}

const std::vector<std::string>& CityMeshes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [n, prop] : Props()) all.push_back(n);
        return all;
    }();
    return names;
}

float CityMeshes::NaturalScale(std::string_view name) {
    const Prop* prop = Find(name);
    // The bin's size is also 1, so this result does not tell whether a name is known.
    return prop ? prop->size : 1.0f;
}

}  // namespace busline
