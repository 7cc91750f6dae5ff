/*
 * Makes a body part's mesh from its name by finding the matching row of kEntries and running its
 * maker on a new SolidBuilder. Torsos, limbs, the skull and the shoe are stacks of cross-sections
 * lofted along an axis, with ellipsoids, prisms and boxes pushed into them for detail. The hair
 * samples the same kSkull table the head is lofted from, so a change to the skull moves the
 * hairline with it. Builds share nothing but constant tables.
 */
#include "content/PeopleMeshes.h"

#include "content/SolidBuilder.h"

namespace busline {
namespace {
using Axis = SolidBuilder::Axis;
using Ring = SolidBuilder::Ring;

const Vec3 kWhite{1.0f};
const Vec3 kEye{0.07f, 0.06f, 0.06f};
const Vec3 kBrow{0.35f, 0.3f, 0.28f};
const Vec3 kLips{0.78f, 0.5f, 0.48f};
const Vec3 kNose{0.94f, 0.9f, 0.88f};
const Vec3 kSole{0.3f, 0.3f, 0.3f};

// One cross-section of a body part: an ellipse at height y, pushed forward by dz.
struct Section {
    // rx and rz are half-widths, so {0.08, 0.46, 0.46, 0.02} is 0.92 m across and reaches z = 0.48
    // in front but -0.44 behind.
    float y, rx, rz, dz;
};

// One point count serves the whole stack, so point k of a ring lines up with point k of the next.
// Rings keep the order given: torsos list theirs upwards, limbs downwards.
SolidBuilder& Body(SolidBuilder& b, std::initializer_list<Section> sections, int points = 14, Vec3 tint = kWhite) {
    std::vector<Ring> rings;
    for (const Section& s : sections) rings.push_back({SolidBuilder::Ellipse({0.0f, s.dz}, {s.rx, s.rz}, points), s.y});
    return b.Loft(Axis::Y, rings, tint, true);
}

MeshData Torso(std::initializer_list<Section> sections) {
    SolidBuilder b;
    Body(b, sections, 16);
    return b.Build();
}

// The skull's sections, chin to crown; hair is laid over them.
constexpr Section kSkull[] = {
    {-0.34f, 0.16f, 0.16f, 0.1f}, {-0.26f, 0.3f, 0.3f, 0.06f},  {-0.12f, 0.4f, 0.42f, 0.03f}, {0.04f, 0.45f, 0.47f, 0.0f},
    {0.2f, 0.45f, 0.47f, -0.02f}, {0.34f, 0.39f, 0.42f, -0.03f}, {0.44f, 0.27f, 0.3f, -0.03f}, {0.5f, 0.08f, 0.1f, -0.03f},
};

// Skull radii at any height, read between the two nearest sections; heights beyond chin or crown
// take the end section. At y = 0.12, between 0.04 and 0.2, t is 0.5, giving rx 0.45, rz 0.47 and
// dz -0.01. This needs kSkull in strictly rising y: the first section at or above y closes the
// span, and equal heights would divide by zero.
Section SkullAt(float y) {
    const std::size_t n = std::size(kSkull);
    if (y <= kSkull[0].y) return kSkull[0];
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Section &a = kSkull[i], &c = kSkull[i + 1];
        if (y > c.y) continue;
        const float t = (y - a.y) / (c.y - a.y);
        return {y, a.rx + t * (c.rx - a.rx), a.rz + t * (c.rz - a.rz), a.dz + t * (c.dz - a.dz)};
    }
    return kSkull[n - 1];
}

MeshData Head() {
    SolidBuilder b;
    // The neck runs from -0.5 to -0.25, so it overlaps the chin at -0.34 and leaves no gap.
    b.parts().Cylinder({0, -0.375f, -0.03f}, 0.2f, 0.25f, 12);
    std::vector<Ring> rings;
    for (const Section& s : kSkull) rings.push_back({SolidBuilder::Ellipse({0.0f, s.dz}, {s.rx, s.rz}, 16), s.y});
    b.Loft(Axis::Y, rings, kWhite, true);
    for (float x : {-0.16f, 0.16f}) {
        b.Ellipsoid({x, 0.07f, 0.43f}, {0.07f, 0.055f, 0.03f}, kEye, 8, 6);
        b.parts().Box({x, 0.17f, 0.43f}, {0.16f, 0.035f, 0.05f}, kBrow);
        // Ears, in the nose's tint: 0.16 * 2.75 puts them at 0.44, just inside the skull's 0.45
        // half-width, so about half of each stands out.
        b.Ellipsoid({x * 2.75f, 0.04f, -0.02f}, {0.05f, 0.12f, 0.085f}, kNose, 8, 6);
    }
    b.Prism(Axis::X, {{0.4f, -0.11f}, {0.5f, -0.09f}, {0.42f, 0.08f}}, -0.05f, 0.05f, kNose);
    b.parts().Box({0, -0.19f, 0.39f}, {0.16f, 0.03f, 0.06f}, kLips);
    return b.Build();
}

// Hair over the crown from `rim` up, a little off the skull.
void Dome(SolidBuilder& b, float rim) {
    std::vector<Ring> rings;
    // Steps crowd towards the crown, where the skull closes fastest and wide steps would cut
    // through it.
    for (float t : {0.0f, 0.3f, 0.55f, 0.75f, 0.9f, 1.0f}) {
        const float y = rim + t * (0.5f - rim);
        const Section s = SkullAt(y);
        // Seven percent alone would be thin where the skull is narrow, so a fixed 0.012 is added:
        // at the crown 0.08 becomes about 0.098. The lift grows with t, leaving the rim in place
        // and the top at 0.53.
        rings.push_back({SolidBuilder::Ellipse({0.0f, s.dz - 0.01f}, {s.rx * 1.07f + 0.012f, s.rz * 1.07f + 0.012f}, 16), y + 0.03f * t});
    }
    b.Loft(Axis::Y, rings, kWhite, true);
}

void BackOfHead(SolidBuilder& b, float centerY, float halfHeight) { b.Ellipsoid({0, centerY, -0.09f}, {0.48f, halfHeight, 0.42f}, kWhite, 14, 8); }

// Styles add pieces to a common dome. "ring" returns before the dome to keep the crown bare, and a
// style without a branch of its own comes out as the short cut.
MeshData Hair(std::string_view style) {
    SolidBuilder b;
    if (style == "ring") {
        BackOfHead(b, 0.0f, 0.26f);
        return b.Build();
    }
    Dome(b, style == "cap" ? 0.12f : 0.22f);
    if (style == "long") {
        // Spans y from -0.74 to 0.38, well past the dome's rim at 0.22, so the two merge.
        b.Ellipsoid({0, -0.18f, -0.2f}, {0.48f, 0.56f, 0.34f}, kWhite, 14, 10);
    } else if (style != "cap") {
        BackOfHead(b, 0.06f, 0.32f);
    }
    if (style == "bun") b.Ellipsoid({0, 0.36f, -0.38f}, Vec3(0.17f), kWhite);
    if (style == "beard") {
        b.Ellipsoid({0, -0.2f, 0.1f}, {0.42f, 0.2f, 0.38f}, kWhite);
        b.parts().Box({0, -0.13f, 0.44f}, {0.22f, 0.05f, 0.06f}, kWhite);
    }
    if (style == "cap") {
        // The peak starts at z = 0.2, deep inside the head, and lies just above the cap's 0.12
        // rim, so its rear edge stays hidden.
        b.Prism(Axis::Y, SolidBuilder::RoundedRect({-0.36f, 0.2f}, {0.36f, 0.72f}, 0.18f, 3), 0.14f, 0.18f, kWhite);
        b.Ellipsoid({0, 0.56f, -0.03f}, Vec3(0.05f), kWhite, 8, 6);
    }
    return b.Build();
}

MeshData Hand() {
    SolidBuilder b;
    Body(b, {{0.0f, 0.3f, 0.38f, 0}, {-0.2f, 0.42f, 0.48f, 0}, {-0.55f, 0.4f, 0.46f, 0}, {-0.8f, 0.32f, 0.4f, 0}, {-0.95f, 0.2f, 0.26f, 0},
             {-1.0f, 0.08f, 0.1f, 0}},
         10);
    b.Ellipsoid({0, -0.35f, 0.3f}, {0.2f, 0.3f, 0.16f}, kWhite, 8, 6);
    return b.Build();
}

MeshData Shoe() {
    SolidBuilder b;
    // `top` is a height, not a thickness: the upper's underside stays at -0.45 throughout.
    struct Station {
        float z, halfWidth, top, radius;
    };
    std::vector<Ring> rings;
    // Heel to toe. A corner radius has to stay below half the station's height: the toe is 0.23
    // high and uses 0.1.
    for (const Station& s : {Station{-0.48f, 0.36f, 0.15f, 0.12f}, Station{-0.4f, 0.44f, 0.45f, 0.15f}, Station{-0.15f, 0.48f, 0.5f, 0.15f},
                             Station{0.1f, 0.5f, 0.08f, 0.15f}, Station{0.33f, 0.46f, -0.12f, 0.12f}, Station{0.47f, 0.3f, -0.22f, 0.1f}}) {
        rings.push_back({SolidBuilder::RoundedRect({-s.halfWidth, -0.45f}, {s.halfWidth, s.top}, s.radius, 2), s.z});
    }
    b.Loft(Axis::Z, rings, kWhite, true);
    // Reaches up to -0.36, overlapping the upper by 0.09 to hide the seam.
    b.Prism(Axis::Z, SolidBuilder::RoundedRect({-0.5f, -0.5f}, {0.5f, -0.36f}, 0.05f, 2), -0.5f, 0.5f, kSole);
    return b.Build();
}

MeshData Limb(std::initializer_list<Section> sections) {
    SolidBuilder b;
    Body(b, sections, 12);
    return b.Build();
}

using MakeFn = MeshData (*)();
// A bare function pointer, so the lambdas in the table can't capture anything.
struct Entry {
    const char* name;
    MakeFn make;
};
// Build and Names both read this table, so a new part needs just a row here.
const Entry kEntries[] = {
    {"person_torso",
     [] {
         return Torso({{-0.5f, 0.4f, 0.4f, 0}, {-0.44f, 0.45f, 0.45f, 0}, {-0.2f, 0.41f, 0.42f, 0}, {0.08f, 0.46f, 0.46f, 0.02f},
                       {0.3f, 0.5f, 0.44f, 0}, {0.42f, 0.45f, 0.38f, -0.01f}, {0.5f, 0.26f, 0.27f, 0}});
     }},
    {"person_torso_heavy",
     [] {
         return Torso({{-0.5f, 0.42f, 0.42f, 0}, {-0.38f, 0.47f, 0.48f, 0.02f}, {-0.12f, 0.5f, 0.5f, 0}, {0.12f, 0.48f, 0.46f, 0},
                       {0.32f, 0.48f, 0.42f, -0.02f}, {0.44f, 0.4f, 0.35f, -0.02f}, {0.5f, 0.24f, 0.26f, 0}});
     }},
    {"person_torso_slim",
     [] {
         return Torso({{-0.5f, 0.42f, 0.4f, 0}, {-0.4f, 0.46f, 0.43f, 0}, {-0.12f, 0.36f, 0.36f, 0}, {0.1f, 0.42f, 0.42f, 0.04f},
                       {0.3f, 0.46f, 0.4f, 0}, {0.43f, 0.4f, 0.34f, -0.01f}, {0.5f, 0.22f, 0.24f, 0}});
     }},
    {"person_head", Head},
    {"person_hair_short", [] { return Hair("short"); }},
    {"person_hair_long", [] { return Hair("long"); }},
    {"person_hair_bun", [] { return Hair("bun"); }},
    {"person_hair_cap", [] { return Hair("cap"); }},
    {"person_hair_beard", [] { return Hair("beard"); }},
    {"person_hair_ring", [] { return Hair("ring"); }},
    {"person_arm",
     [] {
         // The top closes 0.06 above the joint, which keeps the pivot inside the limb as it
         // swings.
         return Limb({{0.06f, 0.18f, 0.18f, 0}, {0.02f, 0.38f, 0.38f, 0}, {-0.05f, 0.48f, 0.48f, 0}, {-0.25f, 0.44f, 0.44f, 0},
                      {-0.5f, 0.38f, 0.38f, 0}, {-0.75f, 0.34f, 0.34f, 0}, {-0.96f, 0.3f, 0.3f, 0}, {-1.0f, 0.22f, 0.22f, 0}});
     }},
    {"person_leg",
     [] {
         return Limb({{0.06f, 0.22f, 0.22f, 0}, {0.02f, 0.42f, 0.42f, 0}, {-0.06f, 0.5f, 0.5f, 0}, {-0.3f, 0.44f, 0.44f, 0},
                      {-0.5f, 0.36f, 0.36f, 0}, {-0.62f, 0.38f, 0.4f, -0.02f}, {-0.85f, 0.3f, 0.3f, 0}, {-0.97f, 0.26f, 0.26f, 0},
                      {-1.0f, 0.2f, 0.2f, 0}});
     }},
    {"person_hand", Hand},
    {"person_skirt", [] { return Limb({{0.5f, 0.34f, 0.3f, 0}, {0.4f, 0.4f, 0.36f, 0}, {0.0f, 0.45f, 0.42f, 0}, {-0.5f, 0.5f, 0.48f, 0}}); }},
    {"person_shoe", Shoe},
};
}  // namespace

std::optional<MeshData> PeopleMeshes::Build(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (name == e.name) return e.make();
    }
    return std::nullopt;
}

const std::vector<std::string>& PeopleMeshes::Names() {
    // Filled on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Entry& e : kEntries) all.push_back(e.name);
        return all;
    }();
    return names;
}

}  // namespace busline
