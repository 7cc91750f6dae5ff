/*
 * Holds the measurements of three kinds of bus and works out side strips, window runs and corner
 * outlines from them. Each preset is built once, on first call, and shared as a const reference,
 * so pointers to its arches and doors stay valid. The small lookups for arches, doors, posts and
 * the windscreen line feed the larger functions, which return fresh lists and change nothing in
 * the layout.
 */
#include "content/BusLayout.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kPost = 0.15f;  // corner posts in plan, at the least
}  // namespace

const BusLayout& BusLayout::CityBus() {
    // Designated initialisers must follow the order in which the struct declares its fields. A
    // plain number left out becomes zero without an error, so a new field needs a value in all
    // three presets.
    static const BusLayout l{
        .halfWidth = 1.275f, .front = 6.0f, .rear = -6.0f,
        .skirt = 0.32f, .floor = 0.85f, .waist = 1.22f, .windowTop = 2.72f, .roofTop = 3.06f,
        .cornerCut = 0.14f, .roofEdge = 0.24f, .roofFrontCut = 0.12f,
        .noseStart = 5.7f, .noseTopBack = 1.18f, .noseTopFront = 1.18f,
        .screenBottom = {5.99f, 1.18f}, .screenTop = {5.95f, 2.72f},
        .tailEnd = -5.7f, .tailTop = 1.92f,
        .pillarPitch = 1.45f, .doorObjectY = 0.45f,
        .arches = {{3.3f, 0.6f, 0.48f, 0.45f}, {-2.6f, 0.62f, 0.48f, 0.66f}},
        .doors = {{1, 4.3f, 5.5f, 0.36f}, {1, -0.8f, 0.4f, 0.36f}, {-1, 3.95f, 4.85f, 0.36f}},
        .seatX = {-0.85f, -0.4f, 0.4f, 0.85f}, .seatZ = {2.6f, 1.8f, 1.0f, 0.2f, -0.6f, -1.4f},
        .spareRows = {-2.3f, -3.1f, -3.9f, -4.7f, -5.35f},
        .cushionTop = 1.31f,
        .driverSeat = {-0.675f, 1.25f, 4.4f}, .steering = {-0.675f, 1.6f, 4.95f}, .dashTop = 1.45f,
        .frontLamps = {0.8f, {0.83f, 0.32f, 0.2f}, {1.06f, 0.13f, 0.2f}},
        .rearLamps = {1.25f, {0.85f, 0.22f, 0.26f}, {1.05f, 0.14f, 0.26f}},
        .roofUnit = {-3.6f, -0.6f, 0.26f},
        .seatFabric = {0.16f, 0.3f, 0.6f},
        .coach = false, .earMirrors = true,
        .route = "12 CITY CENTRE", .routeNumber = "12",
    };
    return l;
}

const BusLayout& BusLayout::Coach() {
    static const BusLayout l{
        .halfWidth = 1.275f, .front = 6.5f, .rear = -6.5f,
        .skirt = 0.4f, .floor = 0.95f, .waist = 1.55f, .windowTop = 3.2f, .roofTop = 3.62f,
        .cornerCut = 0.2f, .roofEdge = 0.34f, .roofFrontCut = 0.18f,
        .noseStart = 6.1f, .noseTopBack = 1.22f, .noseTopFront = 1.22f,
        .screenBottom = {6.48f, 1.22f}, .screenTop = {6.22f, 3.2f},
        .tailEnd = -6.2f, .tailTop = 2.45f,
        .pillarPitch = 1.6f, .doorObjectY = 0.5f,
        .arches = {{3.8f, 0.62f, 0.5f, 0.45f}, {-2.3f, 0.62f, 0.5f, 0.66f}, {-3.65f, 0.62f, 0.5f, 0.45f}},
        .doors = {{1, 4.8f, 6.0f, 0.44f}, {1, -1.4f, -0.2f, 0.44f}, {-1, 4.45f, 5.35f, 0.44f}},
        .seatX = {-0.85f, -0.4f, 0.4f, 0.85f}, .seatZ = {3.2f, 2.4f, 1.6f, 0.8f, 0.0f, -0.8f, -1.6f, -2.4f, -3.2f},
        .spareRows = {-4.0f, -4.8f, -5.6f},
        .cushionTop = 1.38f,
        .driverSeat = {-0.675f, 1.32f, 4.9f}, .steering = {-0.675f, 1.65f, 5.45f}, .dashTop = 1.5f,
        .frontLamps = {0.85f, {0.8f, 0.36f, 0.16f}, {1.02f, 0.12f, 0.16f}},
        .rearLamps = {1.3f, {0.85f, 0.22f, 0.3f}, {1.03f, 0.12f, 0.3f}},
        .roofUnit = {-4.6f, -2.2f, 0.22f},
        .seatFabric = {0.55f, 0.1f, 0.14f},
        .coach = true, .earMirrors = true,
        .route = "EXPRESS", .routeNumber = "X1",
    };
    return l;
}

// The only preset with a bonnet: its nose top falls from 1.25 to 1.12, and the windscreen starts
// at noseStart instead of near the front.
const BusLayout& BusLayout::Minibus() {
    static const BusLayout l{
        .halfWidth = 1.0f, .front = 3.5f, .rear = -3.5f,
        .skirt = 0.3f, .floor = 0.75f, .waist = 1.25f, .windowTop = 2.45f, .roofTop = 2.78f,
        .cornerCut = 0.15f, .roofEdge = 0.2f, .roofFrontCut = 0.12f,
        .noseStart = 2.85f, .noseTopBack = 1.25f, .noseTopFront = 1.12f,
        .screenBottom = {2.85f, 1.25f}, .screenTop = {2.3f, 2.45f},
        .tailEnd = -3.25f, .tailTop = 1.5f,
        .pillarPitch = 1.2f, .doorObjectY = 0.45f,
        .arches = {{2.3f, 0.42f, 0.36f, 0.4f}, {-2.0f, 0.42f, 0.36f, 0.4f}},
        .doors = {{1, 0.7f, 1.9f, 0.34f}, {1, -1.2f, 0.0f, 0.34f}, {-1, 1.25f, 2.15f, 0.84f}},
        .seatX = {-0.85f, -0.4f, 0.4f, 0.85f}, .seatZ = {0.9f, 0.1f, -0.7f},
        .spareRows = {-1.5f, -2.35f},
        .cushionTop = 1.31f,
        .driverSeat = {-0.4f, 1.22f, 1.9f}, .steering = {-0.4f, 1.6f, 2.45f}, .dashTop = 1.42f,
        .frontLamps = {0.92f, {0.58f, 0.3f, 0.16f}, {0.79f, 0.1f, 0.16f}},
        .rearLamps = {1.2f, {0.62f, 0.14f, 0.26f}, {0.77f, 0.1f, 0.26f}},
        .roofUnit = {-1.6f, -0.8f, 0.12f},
        .seatFabric = {0.2f, 0.42f, 0.36f},
        .coach = false, .earMirrors = false,
        .route = "4 PARK ST", .routeNumber = "4",
    };
    return l;
}

float BusLayout::Arch::Height(float grow, float at) const {
    const float r = radius + grow, dz = at - z;
    return centerY + std::sqrt(std::max(r * r - dz * dz, 0.0f));
}

// The arch's very edge counts as outside. If grown arches overlap, the first in the list wins: the
// coach's rear pair stand 1.35 apart with radii of 0.62, so they meet once `grow` passes 0.055.
const BusLayout::Arch* BusLayout::ArchAt(float z, float grow) const {
    for (const Arch& a : arches) {
        if (std::abs(z - a.z) < a.radius + grow) return &a;
    }
    return nullptr;
}

// `side` is compared exactly, so it must be +1 or -1. The gap's two ends do not count as inside
// it.
const BusLayout::DoorGap* BusLayout::DoorAt(float side, float z) const {
    for (const DoorGap& d : doors) {
        if (d.side == side && z > d.z0 && z < d.z1) return &d;
    }
    return nullptr;
}

float BusLayout::MaxArchDepth() const {
    float d = 0.0f;
    for (const Arch& a : arches) d = std::max(d, a.depth);
    return d;
}

// The extra 0.02 leaves a flat piece beside the rounding: 0.16 for the city bus, 0.22 for the
// coach, 0.17 for the minibus.
float BusLayout::Post() const { return std::max(kPost, cornerCut + 0.02f); }

// A straight line through the two screen points, whose x holds z. At height 1.85 the minibus is
// halfway up, so z is 2.575. Heights beyond the screen carry on along the same line.
float BusLayout::ScreenZ(float y) const {
    const float t = (y - screenBottom.y) / (screenTop.y - screenBottom.y);
    return screenBottom.x + t * (screenTop.x - screenBottom.x);
}

Vec2 BusLayout::SideX(float side, float inner, float outer) const {
    // On the -1 side the inner edge has the larger x, so the pair is put in order: 0 to 0.1 in
    // from the city bus's side gives -1.275 to -1.175.
    const float a = side * (halfWidth - inner), c = side * (halfWidth - outer);
    return {std::min(a, c), std::max(a, c)};
}

std::vector<BusLayout::Column> BusLayout::SideColumns(float side, Vec2 zRange, float bottom, float top, float grow, bool cutDoors) const {
    // Stations are the z values where the outline can change: range ends, door edges and points
    // along the arches. Sorted, each neighbouring pair bounds one possible strip.
    std::vector<float> stations{zRange.x, zRange.y};
    if (cutDoors) {
        for (const DoorGap& d : doors) {
            if (d.side == side) stations.insert(stations.end(), {d.z0, d.z1});
        }
    }
    constexpr int kArchSteps = 10;
    for (const Arch& a : arches) {
        // Equal angle steps put the stations closer together near the arch's ends, where its edge
        // is steepest. Step 0 is the rear end, 5 the centre and 10 the front end.
        for (int k = 0; k <= kArchSteps; ++k) stations.push_back(a.z - (a.radius + grow) * std::cos(kPi * float(k) / kArchSteps));
    }
    std::sort(stations.begin(), stations.end());
    std::vector<Column> out;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        // Stations outside the range collapse to an empty or negative width here and are skipped,
        // as are repeated ones.
        const float z0 = std::max(stations[i], zRange.x), z1 = std::min(stations[i + 1], zRange.y);
        if (z1 - z0 < 1e-3f) continue;
        // Doors and arches are looked up at the middle, because the strip's ends lie on their
        // borders, which the lookups count as outside.
        const float mid = 0.5f * (z0 + z1);
        float hi = top;
        if (const DoorGap* d = cutDoors ? DoorAt(side, mid) : nullptr) hi = std::min(hi, d->sill);
        float lo0 = bottom, lo1 = bottom;
        if (const Arch* a = ArchAt(mid, grow)) {
            lo0 = std::max(bottom, a->Height(grow, z0));
            lo1 = std::max(bottom, a->Height(grow, z1));
        }
        if (hi - std::min(lo0, lo1) < 0.005f) continue;
        // A lower edge that climbs past the top is held at the top, so the strip tapers to a point
        // there instead of turning inside out.
        out.push_back({z0, z1, std::min(lo0, hi), std::min(lo1, hi), hi});
    }
    return out;
}

std::vector<BusLayout::GlassSpan> BusLayout::GlassSpans(float side) const {
    std::vector<GlassSpan> out;
    float z = rear + Post();
    std::vector<const DoorGap*> sideDoors;
    for (const DoorGap& d : doors) {
        if (d.side == side) sideDoors.push_back(&d);
    }
    // The walk goes from rear to front, while the presets list doors in no such order. The city
    // bus's kerb side gives panes from -5.84 to -0.8, 0.4 to 4.3 and 5.5 to 5.79.
    std::sort(sideDoors.begin(), sideDoors.end(), [](const DoorGap* a, const DoorGap* c) { return a->z0 < c->z0; });
    for (const DoorGap* d : sideDoors) {
        if (d->z0 - z > 0.05f) out.push_back({z, d->z0, false});
        z = d->z1;
    }
    // The last pane runs up to the slanted front pillar.
    const float frontEnd = ScreenZ(windowTop) - Post();
    // A side may have no front pane: the minibus's -1 side has a door ending at 2.15, already past
    // its front end at 2.13.
    if (frontEnd - z > 0.05f) out.push_back({z, frontEnd, true});
    return out;
}

std::vector<Vec2> BusLayout::CornerOutline(float sx, float zEnd, float sz) const {
    const float w = halfWidth, c = cornerCut, post = Post();
    // Drawn for the +X side with the bus's end at zero, then mirrored and moved into place below.
    // When sx and sz differ in sign, the points run round the other way.
    std::vector<Vec2> out{{w - post, -post}, {w, -post}};
    constexpr int kSteps = 4;
    for (int j = 0; j <= kSteps; ++j) {
        // A quarter circle in four steps, from the side face to the end face.
        const float t = 0.5f * kPi * float(j) / kSteps;
        out.push_back({w - c + c * std::cos(t), -c + c * std::sin(t)});
    }
    out.push_back({w - post, 0.0f});
    for (Vec2& p : out) p = {sx * p.x, zEnd + sz * p.y};
    return out;
}

}  // namespace busline
