#include "content/VehicleMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "content/BusLayout.h"
#include "content/SolidBuilder.h"

namespace busline {
namespace {
using Axis = SolidBuilder::Axis;
using Arch = BusLayout::Arch;
using Column = BusLayout::Column;
using DoorGap = BusLayout::DoorGap;
using GlassSpan = BusLayout::GlassSpan;
using LampRow = BusLayout::LampRow;
constexpr float kPi = 3.14159265358979f;

constexpr float kWall = 0.05f;    // body panels
constexpr float kPillar = 0.08f;  // between side windows

const Vec3 kWhite{1.0f};
const Vec3 kBlack{0.06f, 0.06f, 0.07f};
const Vec3 kBumper{0.16f, 0.16f, 0.17f};
const Vec3 kChrome{0.78f, 0.8f, 0.83f};
const Vec3 kRoofUnit{0.8f, 0.82f, 0.84f};
const Vec3 kHeadLens{0.86f, 0.88f, 0.9f};
const Vec3 kAmberLens{0.78f, 0.42f, 0.08f};
const Vec3 kRedLens{0.5f, 0.05f, 0.04f};
const Vec3 kPlate{0.94f, 0.94f, 0.9f};
const Vec3 kSignBack{0.03f, 0.03f, 0.035f};
const Vec3 kAmberLed{1.0f, 0.62f, 0.1f};
const Vec3 kCeilingLamp{1.0f, 0.96f, 0.84f};
const Vec3 kMarker{1.0f, 0.55f, 0.05f};
const Vec3 kFloor{0.26f, 0.28f, 0.31f};
const Vec3 kStep{0.55f, 0.56f, 0.58f};
const Vec3 kSafetyEdge{0.95f, 0.78f, 0.1f};
const Vec3 kLining{0.8f, 0.79f, 0.75f};
const Vec3 kCeiling{0.9f, 0.9f, 0.88f};
const Vec3 kPole{0.96f, 0.74f, 0.08f};
const Vec3 kSeatFrame{0.42f, 0.43f, 0.45f};
const Vec3 kDash{0.15f, 0.15f, 0.16f};
const Vec3 kTyre{0.1f, 0.1f, 0.11f};
const Vec3 kRim{0.74f, 0.75f, 0.77f};
const Vec3 kRimDark{0.36f, 0.37f, 0.39f};
const Vec3 kGlassTint{1.0f};

// --- Small placed parts ----------------------------------------------------

// A rounded slab across X: its (z, y) outline a rounded rectangle.
void Slab(SolidBuilder& b, Vec2 x, Vec2 zMinMax, Vec2 yMinMax, float radius, Vec3 tint) {
    b.Prism(Axis::X, SolidBuilder::RoundedRect({zMinMax.x, yMinMax.x}, {zMinMax.y, yMinMax.y}, radius, 2), x.x, x.y, tint);
}

// --- The side outline ------------------------------------------------------

void Columns(SolidBuilder& b, const std::vector<Column>& columns, Vec2 x, Vec3 tint) {
    for (const Column& c : columns) b.Prism(Axis::X, {{c.z0, c.lo0}, {c.z1, c.lo1}, {c.z1, c.hi}, {c.z0, c.hi}}, x.x, x.y, tint);
}

// The band between two circles round an arch's wheel, over its top half.
void ArchBand(SolidBuilder& b, const Arch& a, float rIn, float rOut, Vec2 x, Vec3 tint) {
    constexpr int kSteps = 10;
    for (int k = 0; k < kSteps; ++k) {
        const float t0 = kPi * float(k) / kSteps, t1 = kPi * float(k + 1) / kSteps;
        auto at = [&](float r, float t) { return Vec2(a.z - r * std::cos(t), a.centerY + r * std::sin(t)); };
        b.Prism(Axis::X, {at(rIn, t0), at(rIn, t1), at(rOut, t1), at(rOut, t0)}, x.x, x.y, tint);
    }
}

// The plate behind a wheel: the arch opening's shape, skirt to crown.
void ArchPlate(SolidBuilder& b, const Arch& a, float bottom, Vec2 x, Vec3 tint) {
    std::vector<Vec2> outline{{a.z - a.radius, bottom}, {a.z + a.radius, bottom}};
    constexpr int kSteps = 10;
    for (int k = 0; k <= kSteps; ++k) {
        const float t = kPi * float(k) / kSteps;
        outline.push_back({a.z + a.radius * std::cos(t), a.centerY + a.radius * std::sin(t)});
    }
    b.Prism(Axis::X, outline, x.x, x.y, tint);
}

// --- Rounded ends ----------------------------------------------------------

struct Station {
    float z, inset;
};

// Stations along Z from zA to zB whose first cutA and last cutB metres draw
// in along a quarter circle: the bus's rounded corners in plan.
std::vector<Station> Stations(float zA, float zB, float cutA, float cutB) {
    const float dir = zB > zA ? 1.0f : -1.0f;
    std::vector<Station> out;
    constexpr int kSteps = 4;
    if (cutA > 0.0f) {
        for (int j = kSteps; j >= 0; --j) {
            const float t = 0.5f * kPi * float(j) / kSteps;
            out.push_back({zA + dir * cutA * (1.0f - std::sin(t)), cutA * (1.0f - std::cos(t))});
        }
    } else {
        out.push_back({zA, 0.0f});
    }
    if (cutB > 0.0f) {
        for (int j = 0; j <= kSteps; ++j) {
            const float t = 0.5f * kPi * float(j) / kSteps;
            out.push_back({zB - dir * cutB * (1.0f - std::sin(t)), cutB * (1.0f - std::cos(t))});
        }
    } else {
        out.push_back({zB, 0.0f});
    }
    return out;
}

void RoundedBlock(SolidBuilder& b, const std::vector<Station>& stations, const std::function<std::vector<Vec2>(Station)>& section,
                  Vec3 tint) {
    std::vector<SolidBuilder::Ring> rings;
    for (const Station& s : stations) rings.push_back({section(s), s.z});
    b.Loft(Axis::Z, rings, tint, true);
}

// --- Body (the paint) ------------------------------------------------------

void NoseAndTail(SolidBuilder& b, const BusLayout& l) {
    auto nose = [&](Station s) {
        const float t = (s.z - l.noseStart) / (l.front - l.noseStart);
        const float top = l.noseTopBack + t * (l.noseTopFront - l.noseTopBack);
        const float x = l.halfWidth - s.inset;
        return std::vector<Vec2>{{-x, l.skirt}, {x, l.skirt}, {x, top}, {-x, top}};
    };
    RoundedBlock(b, Stations(l.noseStart, l.front, 0.0f, l.cornerCut), nose, kWhite);
    auto tail = [&](Station s) {
        const float x = l.halfWidth - s.inset;
        return std::vector<Vec2>{{-x, l.skirt}, {x, l.skirt}, {x, l.tailTop}, {-x, l.tailTop}};
    };
    RoundedBlock(b, Stations(l.tailEnd, l.rear, 0.0f, l.cornerCut), tail, kWhite);
}

void Roof(SolidBuilder& b, const BusLayout& l) {
    auto section = [&](Station s) {
        const float x = l.halfWidth - s.inset, top = l.roofTop - s.inset;
        const float r = std::min(l.roofEdge, top - l.windowTop - 0.01f);
        return SolidBuilder::RoundedRect({-x, l.windowTop}, {x, top}, {0.0f, r, r, 0.0f}, 3);
    };
    RoundedBlock(b, Stations(l.rear, l.screenTop.x, l.cornerCut, l.roofFrontCut), section, kWhite);
}

void Body(SolidBuilder& b, const BusLayout& l) {
    NoseAndTail(b, l);
    for (float side : {-1.0f, 1.0f}) {
        Columns(b, l.SideColumns(side, {l.tailEnd, l.noseStart}, l.skirt, l.waist, 0.0f, true), l.SideX(side, kWall, 0.0f), kWhite);
        // The rear corner posts carry the paint up to the roof.
        b.Prism(Axis::Y, l.CornerOutline(side, l.rear, -1.0f), l.tailTop, l.windowTop, kWhite);
    }
    Roof(b, l);
}

// --- Trim ------------------------------------------------------------------

void FrontPillars(SolidBuilder& b, const BusLayout& l) {
    for (float side : {-1.0f, 1.0f}) {
        const float y0 = l.screenBottom.y, y1 = l.windowTop;
        b.Loft(Axis::Y, {{l.CornerOutline(side, l.ScreenZ(y0), 1.0f), y0}, {l.CornerOutline(side, l.ScreenZ(y1), 1.0f), y1}}, kBlack);
    }
}

void WindowFrames(SolidBuilder& b, const BusLayout& l) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, 0.06f, -0.004f);
        for (const GlassSpan& s : l.GlassSpans(side)) {
            const float end = s.front ? l.ScreenZ(l.windowTop) - l.Post() : s.z1;
            const int panes = std::max(1, int(std::round((end - s.z0) / l.pillarPitch)));
            for (int p = 0; p <= panes; ++p) {
                if (s.front && p == panes) break;  // the front pillar closes it
                const float z = s.z0 + (end - s.z0) * float(p) / float(panes);
                b.Block({x.x, l.waist, z - 0.5f * kPillar}, {x.y, l.windowTop, z + 0.5f * kPillar}, kBlack);
            }
            const float frontAtWaist = s.front ? l.ScreenZ(l.waist) - l.Post() : s.z1;
            b.Block({x.x, l.waist - 0.03f, s.z0}, {x.y, l.waist + 0.03f, frontAtWaist}, kBlack);
            b.Block({x.x, l.windowTop - 0.04f, s.z0}, {x.y, l.windowTop + 0.005f, end}, kBlack);
        }
        // Door openings: a dark frame round each.
        for (const DoorGap& d : l.doors) {
            if (d.side != side) continue;
            for (float z : {d.z0, d.z1}) b.Block({x.x, d.sill - 0.02f, z - 0.03f}, {x.y, l.windowTop, z + 0.03f}, kBlack);
            b.Block({x.x, l.windowTop - 0.05f, d.z0}, {x.y, l.windowTop + 0.005f, d.z1}, kBlack);
        }
    }
}

void Arches(SolidBuilder& b, const BusLayout& l) {
    const float depth = l.MaxArchDepth();
    for (float side : {-1.0f, 1.0f}) {
        for (const Arch& a : l.arches) {
            ArchBand(b, a, a.radius, a.radius + 0.07f, l.SideX(side, 0.0f, -0.015f), kBlack);
            ArchBand(b, a, a.radius - 0.005f, a.radius + 0.03f, l.SideX(side, depth, kWall), kBlack);
            ArchPlate(b, a, l.skirt, l.SideX(side, depth - 0.005f, depth - 0.025f), kBlack);
        }
    }
}

void SkirtBands(SolidBuilder& b, const BusLayout& l) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, 0.01f, -0.006f);
        Columns(b, l.SideColumns(side, {l.tailEnd, l.noseStart}, l.skirt, l.skirt + 0.1f, 0.07f, true), x, kBumper);
        if (!l.coach) continue;
        // Coaches: a silver band over the luggage bays, and the bays' seams.
        Columns(b, l.SideColumns(side, {l.tailEnd, l.noseStart}, l.floor + 0.18f, l.floor + 0.3f, 0.07f, true), x, kChrome);
        for (const Column& c : l.SideColumns(side, {l.tailEnd, l.noseStart}, l.skirt + 0.1f, l.floor + 0.18f, 0.07f, true)) {
            if (c.lo0 > l.skirt + 0.11f || c.lo1 > l.skirt + 0.11f) continue;
            for (float z : {c.z0 + 0.06f, c.z1 - 0.06f}) b.Block({x.x, l.skirt + 0.16f, z - 0.012f}, {x.y, l.floor + 0.12f, z + 0.012f}, kBumper);
        }
    }
}

void LampLenses(SolidBuilder& b, const BusLayout& l) {
    auto lens = [&](float x, float y, Vec2 size, float z, float dir, Vec3 tint) {
        const float z0 = z, z1 = z + dir * 0.015f;
        b.Prism(Axis::Z, SolidBuilder::RoundedRect({x - 0.5f * size.x, y - 0.5f * size.y}, {x + 0.5f * size.x, y + 0.5f * size.y}, 0.03f, 2),
                std::min(z0, z1), std::max(z0, z1), tint);
    };
    for (float s : {-1.0f, 1.0f}) {
        const LampRow& f = l.frontLamps;
        lens(s * f.main.x, f.y, {f.main.width + 0.04f, f.main.height + 0.04f}, l.front, 1.0f, kBlack);
        lens(s * f.main.x, f.y, {f.main.width, f.main.height}, l.front + 0.005f, 1.0f, kHeadLens);
        lens(s * f.indicator.x, f.y, {f.indicator.width, f.indicator.height}, l.front + 0.005f, 1.0f, kAmberLens);
        const LampRow& r = l.rearLamps;
        const float clusterX = 0.5f * (r.main.x + r.indicator.x), clusterW = r.indicator.x - r.main.x + 0.5f * (r.main.width + r.indicator.width);
        lens(s * clusterX, r.y, {clusterW + 0.04f, r.main.height + 0.2f}, l.rear, -1.0f, kBlack);
        lens(s * r.main.x, r.y, {r.main.width, r.main.height}, l.rear - 0.005f, -1.0f, kRedLens);
        lens(s * r.indicator.x, r.y, {r.indicator.width, r.indicator.height}, l.rear - 0.005f, -1.0f, kAmberLens);
        // Reversing lamps under the cluster.
        lens(s * clusterX, r.y - 0.5f * r.main.height - 0.06f, {clusterW, 0.06f}, l.rear - 0.005f, -1.0f, kHeadLens);
    }
}

void Plate(SolidBuilder& b, Vec3 center, float dir) {
    const float z0 = center.z, z1 = center.z + dir * 0.012f;
    b.Block({center.x - 0.26f, center.y - 0.06f, std::min(z0, z1)}, {center.x + 0.26f, center.y + 0.06f, std::max(z0, z1)}, kPlate);
    for (int i = 0; i < 6; ++i) {
        const float x = center.x - 0.19f + 0.076f * float(i), zf = z1 + dir * 0.004f;
        b.Block({x - 0.02f, center.y - 0.035f, std::min(z1, zf)}, {x + 0.02f, center.y + 0.035f, std::max(z1, zf)}, kBlack);
    }
}

void BumpersAndGrilles(SolidBuilder& b, const BusLayout& l) {
    const Vec2 x{-(l.halfWidth - 0.06f), l.halfWidth - 0.06f};
    Slab(b, x, {l.front - 0.06f, l.front + 0.08f}, {l.skirt - 0.02f, l.skirt + 0.26f}, 0.05f, kBumper);
    Slab(b, x, {l.rear - 0.08f, l.rear + 0.06f}, {l.skirt - 0.02f, l.skirt + 0.26f}, 0.05f, kBumper);
    Plate(b, {0, l.skirt + 0.12f, l.front + 0.08f}, 1.0f);
    Plate(b, {0, l.skirt + 0.12f, l.rear - 0.08f}, -1.0f);
    // Front grille between the lamps, rear engine grille with slats.
    const float gy0 = l.frontLamps.y - 0.1f, gy1 = l.frontLamps.y + 0.08f, gx = l.frontLamps.main.x - 0.5f * l.frontLamps.main.width - 0.06f;
    b.Block({-gx, gy0, l.front}, {gx, gy1, l.front + 0.01f}, kBlack);
    for (int i = 0; i < 3; ++i) {
        const float y = gy0 + 0.03f + 0.06f * float(i);
        b.Block({-gx + 0.02f, y - 0.008f, l.front + 0.01f}, {gx - 0.02f, y + 0.008f, l.front + 0.018f}, kChrome);
    }
    const float ry0 = l.skirt + 0.32f, ry1 = std::min(l.rearLamps.y - 0.1f, l.tailTop - 0.2f), rx = l.rearLamps.main.x - 0.5f * l.rearLamps.main.width - 0.08f;
    b.Block({-rx, ry0, l.rear - 0.01f}, {rx, ry1, l.rear}, kBlack);
    for (float y = ry0 + 0.04f; y < ry1 - 0.02f; y += 0.07f) b.Block({-rx + 0.02f, y - 0.012f, l.rear - 0.018f}, {rx - 0.02f, y + 0.012f, l.rear - 0.01f}, kBumper);
    // Badge and the exhaust.
    b.Block({-0.12f, l.noseTopFront - 0.12f, l.front}, {0.12f, l.noseTopFront - 0.07f, l.front + 0.012f}, kChrome);
    b.Rod({0.6f, l.skirt - 0.02f, l.rear + 0.4f}, {0.6f, l.skirt - 0.02f, l.rear - 0.03f}, 0.045f, kBumper);
}

void Mirrors(SolidBuilder& b, const BusLayout& l) {
    for (float s : {-1.0f, 1.0f}) {
        if (l.earMirrors) {
            // Arms from the roof's front corners curving down ahead of the screen.
            const Vec3 root{s * (l.halfWidth - 0.04f), l.windowTop - 0.06f, l.screenTop.x - 0.25f};
            const Vec3 elbow{s * (l.halfWidth + 0.1f), l.windowTop - 0.02f, l.front + 0.15f};
            const Vec3 head{s * (l.halfWidth + 0.12f), l.windowTop - 0.38f, l.front + 0.32f};
            b.Bar(root, elbow, {0.035f, 0.035f}, kBlack);
            b.Bar(elbow, head + Vec3(0, 0.15f, 0), {0.035f, 0.035f}, kBlack);
            b.Block(head - Vec3(0.035f, 0.2f, 0.1f), head + Vec3(0.035f, 0.2f, 0.1f), kBlack);
        } else {
            const Vec3 root{s * l.halfWidth, l.waist + 0.2f, l.screenBottom.x - 0.2f};
            const Vec3 head{s * (l.halfWidth + 0.2f), l.waist + 0.25f, l.screenBottom.x - 0.25f};
            b.Bar(root, head, {0.03f, 0.03f}, kBlack);
            b.Block(head - Vec3(0.04f, 0.12f, 0.07f), head + Vec3(0.04f, 0.12f, 0.07f), kBlack);
        }
    }
}

void Wipers(SolidBuilder& b, const BusLayout& l) {
    const float y = l.screenBottom.y + 0.06f;
    for (float x : {-0.1f, l.halfWidth - 0.35f}) {
        const Vec3 from{x, y, l.ScreenZ(y) + 0.012f};
        const float y1 = y + 0.45f;
        const Vec3 to{x - 0.8f, y1, l.ScreenZ(y1) + 0.012f};
        b.Bar(from, to, {0.02f, 0.015f}, kBlack);
    }
}

void RoofUnit(SolidBuilder& b, const BusLayout& l) {
    const Vec3 u = l.roofUnit;
    if (u.z <= 0.0f) return;
    auto section = [&](Station s) {
        const float x = l.halfWidth - 0.45f - s.inset;
        return SolidBuilder::RoundedRect({-x, l.roofTop - 0.05f}, {x, l.roofTop + u.z - s.inset * 0.3f}, {0.0f, 0.06f, 0.06f, 0.0f}, 2);
    };
    RoundedBlock(b, Stations(u.x, u.y, 0.15f, 0.15f), section, kRoofUnit);
}

void Trim(SolidBuilder& b, const BusLayout& l) {
    FrontPillars(b, l);
    WindowFrames(b, l);
    Arches(b, l);
    SkirtBands(b, l);
    LampLenses(b, l);
    BumpersAndGrilles(b, l);
    Mirrors(b, l);
    Wipers(b, l);
    RoofUnit(b, l);
}

// --- Glass -----------------------------------------------------------------

void Glass(SolidBuilder& b, const BusLayout& l) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, 0.04f, 0.02f);
        for (const GlassSpan& s : l.GlassSpans(side)) {
            const float topEnd = s.front ? l.ScreenZ(l.windowTop) - l.Post() + 0.01f : s.z1;
            const float waistEnd = s.front ? l.ScreenZ(l.waist) - l.Post() + 0.01f : s.z1;
            b.Prism(Axis::X, {{s.z0, l.waist}, {waistEnd, l.waist}, {topEnd, l.windowTop}, {s.z0, l.windowTop}}, x.x, x.y, kGlassTint);
        }
    }
    const float gx = l.halfWidth - l.Post() + 0.01f;
    const Vec2 sb = l.screenBottom, st = l.screenTop;
    b.Prism(Axis::X, {{sb.x - 0.04f, sb.y}, {sb.x - 0.02f, sb.y}, {st.x - 0.02f, st.y}, {st.x - 0.04f, st.y}}, -gx, gx, kGlassTint);
    b.Block({-gx, l.tailTop, l.rear + 0.03f}, {gx, l.windowTop, l.rear + 0.05f}, kGlassTint);
}

// --- Interior --------------------------------------------------------------

void Seat(SolidBuilder& b, const BusLayout& l, Vec3 at, float width, Vec3 fabric, bool tall) {
    // Outer seats stop short of the side lining.
    const float inner = l.halfWidth - 0.08f;
    const float x0 = std::max(at.x - 0.5f * width, -inner), x1 = std::min(at.x + 0.5f * width, inner);
    const float top = at.y;
    Slab(b, {x0, x1}, {at.z - 0.2f, at.z + 0.22f}, {top - 0.1f, top}, 0.035f, fabric);
    const float backTop = top + (tall ? 0.72f : 0.52f);
    b.Prism(Axis::X, {{at.z - 0.3f, top - 0.06f}, {at.z - 0.2f, top - 0.06f}, {at.z - 0.28f, backTop}, {at.z - 0.38f, backTop}}, x0 + 0.01f, x1 - 0.01f,
            fabric);
    if (tall) Slab(b, {x0 + 0.06f, x1 - 0.06f}, {at.z - 0.39f, at.z - 0.27f}, {backTop - 0.02f, backTop + 0.14f}, 0.04f, Vec3(0.92f));
    else b.Rod({x0 + 0.05f, backTop + 0.04f, at.z - 0.33f}, {x1 - 0.05f, backTop + 0.04f, at.z - 0.33f}, 0.015f, kChrome, 6);
    b.Block({at.x - 0.03f, l.floor, at.z - 0.05f}, {at.x + 0.03f, top - 0.1f, at.z + 0.05f}, kSeatFrame);
}

void Seats(SolidBuilder& b, const BusLayout& l) {
    for (float z : l.seatZ) {
        for (float x : l.seatX) Seat(b, l, {x, l.cushionTop, z}, 0.42f, l.seatFabric, l.coach);
    }
    for (float z : l.spareRows) {
        const Arch* over = l.ArchAt(z, 0.1f);
        const float lift = over ? 0.08f : 0.0f;
        for (float x : l.seatX) Seat(b, l, {x, l.cushionTop + lift, z}, 0.42f, l.seatFabric, l.coach);
    }
}

void FloorAndWells(SolidBuilder& b, const BusLayout& l) {
    const float depth = l.MaxArchDepth();
    const Vec2 z{l.tailEnd, l.noseStart};
    b.Block({-(l.halfWidth - depth), l.skirt + 0.02f, z.x}, {l.halfWidth - depth, l.floor, z.y}, kFloor);
    const float stepTop = l.skirt + 0.5f * (l.floor - l.skirt);
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, depth, kWall + 0.001f);
        // Full floor height away from doors; a step down inside each door.
        Columns(b, l.SideColumns(side, z, l.skirt + 0.02f, l.floor, 0.0f, true), x, kFloor);
        for (const DoorGap& d : l.doors) {
            if (d.side != side) continue;
            if (d.sill > l.floor) continue;  // a door above the floor has no step
            b.Block({x.x, l.skirt + 0.02f, d.z0}, {x.y, stepTop, d.z1}, kStep);
            const Vec2 nosing = l.SideX(side, kWall + 0.06f, kWall + 0.001f), lip = l.SideX(side, depth + 0.05f, depth - 0.001f);
            b.Block({nosing.x, stepTop, d.z0}, {nosing.y, stepTop + 0.004f, d.z1}, kSafetyEdge);
            b.Block({lip.x, l.floor - 0.003f, d.z0}, {lip.y, l.floor + 0.003f, d.z1}, kSafetyEdge);
        }
        // Wells over the wheels, from the arch up a little above its crown.
        for (const Arch& a : l.arches) {
            const float top = std::max(l.floor + 0.05f, a.centerY + a.radius + 0.1f);
            Columns(b, l.SideColumns(side, {a.z - a.radius - 0.03f, a.z + a.radius + 0.03f}, l.floor - 0.01f, top, 0.03f, false), x, kStep);
        }
        // Side linings over the painted panels.
        Columns(b, l.SideColumns(side, z, l.floor, l.waist, 0.12f, true), l.SideX(side, kWall + 0.015f, kWall), kLining);
    }
    b.Block({-(l.halfWidth - kWall), l.windowTop - 0.03f, l.rear + l.Post()}, {l.halfWidth - kWall, l.windowTop, l.ScreenZ(l.windowTop) - 0.05f}, kCeiling);
    b.Block({-(l.halfWidth - kWall), l.floor, l.tailEnd}, {l.halfWidth - kWall, l.tailTop, l.tailEnd + 0.015f}, kLining);
}

void DriverArea(SolidBuilder& b, const BusLayout& l) {
    const Vec3 d = l.driverSeat, s = l.steering;
    Seat(b, l, d, 0.5f, Vec3(0.2f, 0.2f, 0.22f), true);
    const float dashBack = s.z + 0.18f, inner = l.halfWidth - kWall, nose = l.noseStart + 0.05f;
    // Under a raked screen the dash's top edge follows the glass.
    const float topFront = std::min(nose, l.ScreenZ(l.dashTop) - 0.05f);
    b.Prism(Axis::X, {{dashBack, l.floor}, {nose, l.floor}, {nose, l.screenBottom.y - 0.01f}, {topFront, l.dashTop}, {dashBack, l.dashTop}}, -inner, inner,
            kDash);
    Slab(b, {d.x - 0.32f, d.x + 0.32f}, {dashBack - 0.04f, dashBack + 0.12f}, {l.dashTop - 0.05f, l.dashTop + 0.14f}, 0.05f, kDash);
    // The steering column rises from the dash to the wheel's hub.
    b.Rod({s.x, l.dashTop - 0.15f, dashBack + 0.1f}, {s.x, s.y - 0.03f, s.z + 0.04f}, 0.04f, kDash);
    // The cab screen beside the driver and the ticket machine on it.
    const float screenX = d.x + 0.5f;
    b.Block({screenX - 0.02f, l.floor, d.z - 0.4f}, {screenX + 0.02f, l.floor + 0.95f, d.z + 0.35f}, Vec3(0.55f, 0.56f, 0.58f));
    b.Block({screenX + 0.02f, l.floor + 0.95f, d.z + 0.05f}, {screenX + 0.28f, l.floor + 1.2f, d.z + 0.3f}, Vec3(0.25f, 0.27f, 0.3f));
}

void Poles(SolidBuilder& b, const BusLayout& l) {
    const float top = l.windowTop - 0.03f;
    for (const DoorGap& d : l.doors) {
        if (d.side < 0 || d.sill > l.floor) continue;
        const float x = l.halfWidth - l.MaxArchDepth() - 0.04f;
        for (float z : {d.z0 - 0.06f, d.z1 + 0.06f}) b.Rod({x, l.floor, z}, {x, top, z}, 0.02f, kPole);
    }
    for (std::size_t i = 0; i < l.seatZ.size(); i += 2) {
        const float z = l.seatZ[i] - 0.42f;
        for (float x : {-0.2f, 0.2f}) b.Rod({x, l.floor, z}, {x, top, z}, 0.018f, kPole);
    }
    for (float x : {-0.3f, 0.3f}) b.Rod({x, top - 0.16f, l.tailEnd + 0.3f}, {x, top - 0.16f, l.driverSeat.z - 0.5f}, 0.016f, kPole);
    if (!l.coach) return;
    // Parcel racks along both sides.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, 0.48f, kWall);
        b.Block({x.x, top - 0.24f, l.tailEnd + 0.2f}, {x.y, top - 0.2f, l.driverSeat.z - 0.5f}, Vec3(0.7f, 0.7f, 0.72f));
    }
}

void Interior(SolidBuilder& b, const BusLayout& l) {
    FloorAndWells(b, l);
    Seats(b, l);
    DriverArea(b, l);
    Poles(b, l);
}

// --- Lights (drawn unlit) --------------------------------------------------

// A dark panel with amber dot-matrix text; `turn` faces it (the text is
// made facing -Z), and the dots shrink until the text fits.
void Sign(SolidBuilder& b, Vec3 center, Vec2 size, const char* text, const Mat4& turn) {
    b.SetPlacement(glm::translate(Mat4(1.0f), center) * turn);
    b.parts().Box({0, 0, 0.01f}, {size.x, size.y, 0.02f}, kSignBack);
    const float dot = std::min((size.y - 0.03f) / 5.0f, (size.x - 0.06f) / std::max(SolidBuilder::LetteringWidth(text, 1.0f), 1.0f));
    b.Lettering(text, {0, 0, 0.0f}, dot, 0.006f, kAmberLed);
    b.SetPlacement(Mat4(1.0f));
}

const Mat4 kFaceForward = glm::rotate(Mat4(1.0f), kPi, Vec3(0, 1, 0));
const Mat4 kFaceBack{1.0f};
const Mat4 kFaceRight = glm::rotate(Mat4(1.0f), -0.5f * kPi, Vec3(0, 1, 0));

void Lights(SolidBuilder& b, const BusLayout& l) {
    const float roofFace = l.roofTop - l.roofFrontCut;
    const float signTop = roofFace - 0.02f, signBottom = l.windowTop + 0.03f;
    Sign(b, {0, 0.5f * (signTop + signBottom), l.screenTop.x + 0.002f}, {2.0f * (l.halfWidth - 0.32f), signTop - signBottom}, l.route, kFaceForward);
    Sign(b, {0, l.windowTop - 0.16f, l.rear + 0.07f}, {0.5f, 0.2f}, l.routeNumber, kFaceBack);
    // Behind the first kerb-side pane, facing people at the stop.
    GlassSpan first{};
    for (const GlassSpan& g : l.GlassSpans(1.0f)) {
        if (g.z1 - g.z0 > 1.5f) first = g;
    }
    const float sz = first.z1 - 0.7f;
    Sign(b, {l.halfWidth - 0.07f, l.windowTop - 0.2f, sz}, {1.1f, 0.2f}, l.route, kFaceRight);
    for (float x : {-0.55f, 0.55f}) {
        b.Block({x - 0.05f, l.windowTop - 0.05f, l.tailEnd + 0.4f}, {x + 0.05f, l.windowTop - 0.03f, l.driverSeat.z - 0.6f}, kCeilingLamp);
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 x = l.SideX(side, 0.0f, -0.008f);
        for (float z = l.tailEnd + 0.6f; z < l.noseStart - 0.3f; z += 2.6f) {
            if (l.ArchAt(z, 0.15f) || l.DoorAt(side, z)) continue;
            b.Block({x.x, l.skirt + 0.16f, z - 0.05f}, {x.y, l.skirt + 0.21f, z + 0.05f}, kMarker);
        }
    }
    // Instrument faces toward the driver.
    const Vec3 s = l.steering;
    for (float dx : {-0.16f, 0.0f, 0.16f}) {
        const float z = s.z + 0.18f - 0.045f;
        b.Block({s.x + dx - 0.06f, l.dashTop + 0.01f, z}, {s.x + dx + 0.06f, l.dashTop + 0.11f, z + 0.005f}, Vec3(0.55f, 0.85f, 0.95f));
    }
}

// --- Doors -----------------------------------------------------------------

struct Leaf {
    float width, bottom, top;  // about the door object
    float outward;             // +1 faces +X
    bool driver;
};

Leaf LeafOf(const BusLayout& l, bool driver) {
    for (const DoorGap& d : l.doors) {
        if ((d.side < 0) == driver) return {d.z1 - d.z0 - 0.02f, d.sill + 0.02f - l.doorObjectY, l.windowTop - 0.02f - l.doorObjectY, d.side, driver};
    }
    return {};
}

Vec2 LeafX(const Leaf& f, float inner, float outer) {
    const float a = -f.outward * inner, c = -f.outward * outer;
    return {std::min(a, c), std::max(a, c)};
}

void DoorFrame(SolidBuilder& b, const BusLayout& l, bool driver) {
    const Leaf f = LeafOf(l, driver);
    const Vec2 x = LeafX(f, 0.05f, -0.002f);
    const float h = f.width * 0.5f, bar = 0.06f;
    const float kick = driver ? (l.waist - l.doorObjectY) : f.bottom + 0.35f;
    b.Block({x.x, f.bottom, -h}, {x.y, kick, h}, driver ? kBumper : Vec3(0.3f, 0.31f, 0.33f));
    b.Block({x.x, f.top - bar, -h}, {x.y, f.top, h}, kBlack);
    for (float z : {-h, h - bar}) b.Block({x.x, kick, z}, {x.y, f.top, z + bar}, kBlack);
    if (!driver) {
        b.Block({x.x, kick, -0.025f}, {x.y, f.top, 0.025f}, kBlack);
        b.Block({x.x, l.waist - l.doorObjectY - 0.025f, -h}, {x.y, l.waist - l.doorObjectY + 0.025f, h}, kBlack);
    }
    // A handle on the outside.
    const Vec2 hx = LeafX(f, -0.002f, -0.03f);
    b.Block({hx.x, l.waist - l.doorObjectY - 0.3f, h - 0.16f}, {hx.y, l.waist - l.doorObjectY - 0.1f, h - 0.12f}, kChrome);
}

void DoorGlass(SolidBuilder& b, const BusLayout& l, bool driver) {
    const Leaf f = LeafOf(l, driver);
    const Vec2 x = LeafX(f, 0.035f, 0.015f);
    const float h = f.width * 0.5f, bar = 0.06f;
    const float kick = driver ? (l.waist - l.doorObjectY) : f.bottom + 0.35f;
    if (driver) {
        b.Block({x.x, kick, -h + bar}, {x.y, f.top - bar, h - bar}, kGlassTint);
        return;
    }
    for (float s : {-1.0f, 1.0f}) {
        const float z0 = s < 0 ? -h + bar : 0.025f, z1 = s < 0 ? -0.025f : h - bar;
        b.Block({x.x, kick, z0}, {x.y, f.top - bar, z1}, kGlassTint);
    }
}

// --- Unit parts ------------------------------------------------------------

void Tyre(SolidBuilder& b, float x0, float x1) {
    std::vector<SolidBuilder::Ring> rings;
    for (Vec2 p : {Vec2{x0, 0.38f}, Vec2{x0 + 0.012f, 0.455f}, Vec2{x0 + 0.045f, 0.5f}, Vec2{x1 - 0.045f, 0.5f}, Vec2{x1 - 0.012f, 0.455f},
                   Vec2{x1, 0.38f}}) {
        rings.push_back({SolidBuilder::Ellipse({0, 0}, Vec2(p.y), 24), p.x});
    }
    b.Loft(Axis::X, rings, kTyre, true);
}

void RimFace(SolidBuilder& b, float face, float dir, bool deep) {
    const float recess = deep ? 0.06f : 0.02f;
    auto ring = [](float r) { return SolidBuilder::Ellipse({0, 0}, Vec2(r), 24); };
    b.Loft(Axis::X, {{ring(0.37f), face - dir * 0.02f}, {ring(0.36f), face + dir * 0.004f}, {ring(0.33f), face + dir * 0.006f}}, kRim, true);
    b.Loft(Axis::X, {{ring(0.3f), face - dir * recess}, {ring(0.3f), face + dir * 0.002f}}, kRimDark);
    b.Loft(Axis::X, {{ring(0.14f), face - dir * recess}, {ring(0.12f), face + dir * 0.02f}, {ring(0.07f), face + dir * 0.035f}}, kRim, true);
    // Wheel nuts round the hub.
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * float(i) / 8.0f;
        const Vec3 at{face + dir * 0.01f, 0.19f * std::sin(a), 0.19f * std::cos(a)};
        b.Rod(at, at + Vec3(dir * 0.025f, 0, 0), 0.018f, kChrome, 6);
    }
}

MeshData Wheel(bool twin) {
    SolidBuilder b;
    if (twin) {
        Tyre(b, -0.3f, -0.02f);
        Tyre(b, 0.02f, 0.3f);
        RimFace(b, 0.3f, 1.0f, true);
        RimFace(b, -0.3f, -1.0f, true);
    } else {
        Tyre(b, -0.16f, 0.16f);
        RimFace(b, 0.16f, 1.0f, false);
        RimFace(b, -0.16f, -1.0f, false);
    }
    return b.Build();
}

MeshData SteeringWheel() {
    SolidBuilder b;
    b.Torus({0, 0, 0}, 0.44f, 0.045f, 28, 8, kDash);
    b.parts().SetPlacement(glm::rotate(Mat4(1.0f), 0.5f * kPi, Vec3(1, 0, 0)));
    b.parts().Cylinder({0, 0, 0}, 0.12f, 0.08f, 16, kDash).Cylinder({0, -0.045f, 0}, 0.07f, 0.02f, 12, kChrome);
    b.SetPlacement(Mat4(1.0f));
    for (float deg : {0.0f, 180.0f, 270.0f}) {
        const float a = glm::radians(deg);
        const Vec3 dir{std::cos(a), std::sin(a), 0};
        b.Bar(dir * 0.1f, dir * 0.42f, {0.05f, 0.025f}, kDash);
    }
    return b.Build();
}

MeshData LampLens() {
    SolidBuilder b;
    b.Prism(Axis::Z, SolidBuilder::RoundedRect({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.25f, 3), -0.5f, 0.5f, kWhite);
    return b.Build();
}

// --- Names -----------------------------------------------------------------

struct Kind {
    const char* name;
    const BusLayout& (*layout)();
};
constexpr Kind kKinds[] = {{"citybus", BusLayout::CityBus}, {"coach", BusLayout::Coach}, {"minibus", BusLayout::Minibus}};

using PartFn = void (*)(SolidBuilder&, const BusLayout&);
struct Part {
    const char* suffix;
    PartFn build;
};
const Part kParts[] = {
    {"_body", Body},
    {"_trim", Trim},
    {"_glass", Glass},
    {"_interior", Interior},
    {"_lights", Lights},
    {"_door", [](SolidBuilder& b, const BusLayout& l) { DoorFrame(b, l, false); }},
    {"_door_glass", [](SolidBuilder& b, const BusLayout& l) { DoorGlass(b, l, false); }},
    {"_driver_door", [](SolidBuilder& b, const BusLayout& l) { DoorFrame(b, l, true); }},
    {"_driver_door_glass", [](SolidBuilder& b, const BusLayout& l) { DoorGlass(b, l, true); }},
};
}  // namespace

std::optional<MeshData> VehicleMeshes::Build(std::string_view name) {
    if (name == "bus_wheel") return Wheel(false);
    if (name == "bus_wheel_twin") return Wheel(true);
    if (name == "bus_steering_wheel") return SteeringWheel();
    if (name == "bus_lamp") return LampLens();
    for (const Kind& kind : kKinds) {
        for (const Part& part : kParts) {
            if (name != std::string(kind.name) + part.suffix) continue;
            SolidBuilder b;
            part.build(b, kind.layout());
            return SolidBuilder::Scaled(b.Build(), 1.0f / kUnitMetres);
        }
    }
    return std::nullopt;
}

float VehicleMeshes::UnitMetres(std::string_view name) {
    for (const Kind& kind : kKinds) {
        if (name.starts_with(kind.name) && Build(name)) return kUnitMetres;
    }
    return 1.0f;
}

const std::vector<std::string>& VehicleMeshes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"bus_wheel", "bus_wheel_twin", "bus_steering_wheel", "bus_lamp"};
        for (const Kind& kind : kKinds) {
            for (const Part& part : kParts) all.push_back(std::string(kind.name) + part.suffix);
        }
        return all;
    }();
    return names;
}

}  // namespace busline
