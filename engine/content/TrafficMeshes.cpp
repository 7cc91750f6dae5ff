#include "content/TrafficMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/MeshBuilder.h"

namespace busline {
namespace {

const Vec3 kPaint{1.0f};
const Vec3 kGlass{0.16f, 0.2f, 0.25f};
const Vec3 kTyre{0.08f, 0.08f, 0.09f};
const Vec3 kRim{0.55f, 0.56f, 0.58f};
const Vec3 kBumper{0.22f, 0.22f, 0.24f};
const Vec3 kHeadlamp{0.95f, 0.93f, 0.82f};
const Vec3 kTailLamp{0.75f, 0.08f, 0.06f};

struct Size {
    float width, length, wheelRadius, wheelInset;
};

void Wheels(MeshBuilder& b, const Size& s, float axleFront, float axleRear) {
    const float x = 0.5f * s.width - 0.14f;
    for (float z : {axleFront, axleRear})
        for (float side : {-1.0f, 1.0f}) {
            b.SetPlacement(glm::rotate(glm::translate(Mat4(1.0f), {side * x, s.wheelRadius, z}), 1.5708f, Vec3(0, 0, 1)));
            b.Cylinder({0, 0, 0}, s.wheelRadius, 0.26f, 10, kTyre);
            b.Cylinder({0, 0, 0}, 0.55f * s.wheelRadius, 0.28f, 8, kRim);
        }
    b.SetPlacement(Mat4(1.0f));
}

void Lamps(MeshBuilder& b, const Size& s, float y) {
    const float halfL = 0.5f * s.length, x = 0.5f * s.width - 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * x, y, halfL + 0.01f}, {0.34f, 0.14f, 0.04f}, kHeadlamp);
        b.Box({side * x, y, -halfL - 0.01f}, {0.3f, 0.14f, 0.04f}, kTailLamp);
    }
    b.Box({0, 0.42f, halfL + 0.02f}, {s.width + 0.02f, 0.18f, 0.06f}, kBumper);
    b.Box({0, 0.42f, -halfL - 0.02f}, {s.width + 0.02f, 0.18f, 0.06f}, kBumper);
}

// Everything is authored in metres, then shrunk to a unit mesh.
MeshData Shrink(MeshData mesh) {
    for (MeshVertex& v : mesh.vertices) v.position /= TrafficMeshes::kUnitMetres;
    return mesh;
}

MeshData CarBody() {
    MeshBuilder b;
    b.Box({0, 0.62f, 0}, {1.8f, 0.6f, 4.4f}, kPaint);            // the lower body
    b.Box({0, 1.08f, -0.25f}, {1.62f, 0.34f, 2.2f}, kPaint);     // the cabin's frame below the roof
    b.Box({0, 1.42f, -0.35f}, {1.56f, 0.08f, 1.9f}, kPaint);     // the roof
    return b.Build();
}

MeshData CarTrim() {
    const Size s{1.8f, 4.4f, 0.32f, 0.9f};
    MeshBuilder b;
    b.Box({0, 1.24f, -0.3f}, {1.64f, 0.34f, 2.0f}, kGlass);     // the windows all round
    b.Box({0, 1.18f, 0.85f}, {1.5f, 0.42f, 0.08f}, kGlass);     // the windscreen
    Wheels(b, s, 1.35f, -1.35f);
    Lamps(b, s, 0.74f);
    return b.Build();
}

MeshData VanBody() {
    MeshBuilder b;
    b.Box({0, 1.3f, -0.45f}, {2.0f, 1.9f, 4.5f}, kPaint);       // the load box and cab
    b.Box({0, 0.85f, 2.15f}, {2.0f, 1.0f, 0.9f}, kPaint);       // the bonnet
    return b.Build();
}

MeshData VanTrim() {
    const Size s{2.0f, 5.4f, 0.36f, 1.0f};
    MeshBuilder b;
    b.Box({0, 1.75f, 1.75f}, {1.84f, 0.6f, 0.08f}, kGlass);     // the windscreen
    for (float side : {-1.0f, 1.0f}) b.Box({side * 1.005f, 1.75f, 1.15f}, {0.02f, 0.55f, 1.0f}, kGlass);
    Wheels(b, s, 1.75f, -1.7f);
    Lamps(b, s, 0.9f);
    return b.Build();
}

MeshData BusBody() {
    MeshBuilder b;
    b.Box({0, 0.95f, 0}, {2.5f, 1.3f, 11.5f}, kPaint);          // below the windows
    b.Box({0, 2.85f, 0}, {2.5f, 0.5f, 11.5f}, kPaint);          // above them, to the roof
    return b.Build();
}

MeshData BusTrim() {
    const Size s{2.5f, 11.5f, 0.5f, 2.5f};
    MeshBuilder b;
    b.Box({0, 2.0f, 0}, {2.46f, 1.2f, 11.46f}, kGlass);         // the window band
    b.Box({0, 3.16f, -1.0f}, {1.6f, 0.14f, 3.0f}, kBumper);     // the roof unit
    Wheels(b, s, 3.6f, -2.6f);
    Lamps(b, s, 0.75f);
    return b.Build();
}

}  // namespace

std::optional<MeshData> TrafficMeshes::Build(std::string_view name) {
    if (name == "traffic_car_body") return Shrink(CarBody());
    if (name == "traffic_car_trim") return Shrink(CarTrim());
    if (name == "traffic_van_body") return Shrink(VanBody());
    if (name == "traffic_van_trim") return Shrink(VanTrim());
    if (name == "traffic_bus_body") return Shrink(BusBody());
    if (name == "traffic_bus_trim") return Shrink(BusTrim());
    return std::nullopt;
}

const std::vector<std::string>& TrafficMeshes::Names() {
    static const std::vector<std::string> names{"traffic_car_body", "traffic_car_trim", "traffic_van_body",
                                                "traffic_van_trim", "traffic_bus_body", "traffic_bus_trim"};
    return names;
}

}  // namespace busline
