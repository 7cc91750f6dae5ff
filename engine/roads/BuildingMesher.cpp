/*
 * Writes the triangles of one building design into a day and a night batch. Paint chooses the
 * parts for the building's kind and lays them over a plain box of walls. The parts are worked out
 * in the plot's own frame, and the placement is applied as they go into the batches. Flat pieces
 * on a facade are layered by how far they stand proud, from floor bands at 0.02 to lit panes at
 * 0.05, so a new piece needs an offset that fits that order.
 */
#include "roads/BuildingMesher.h"

#include <algorithm>
#include <cmath>

#include "roads/StableNoise.h"

namespace busline {
namespace {

const Vec3 kGlass{0.22f, 0.28f, 0.36f};
const Vec3 kGlassLight{0.34f, 0.42f, 0.5f};
const Vec3 kShopGlass{0.3f, 0.38f, 0.44f};
const Vec3 kDarkDoor{0.15f, 0.17f, 0.2f};
const Vec3 kWhite{0.95f, 0.95f, 0.92f};
const Vec3 kPlant{0.55f, 0.55f, 0.56f};
const Vec3 kPaving{0.62f, 0.61f, 0.58f};
const Vec3 kPath{0.7f, 0.68f, 0.64f};
// FrontDoor picks from this array with a literal 4, as PunchedWindows does from the lit rooms
// below, so a change of length has to be made there too.
const Vec3 kDoors[] = {{0.2f, 0.3f, 0.45f}, {0.45f, 0.15f, 0.15f}, {0.2f, 0.35f, 0.25f}, {0.3f, 0.3f, 0.32f}};
// What a lit room looks like from the street: warm lamps, a few cool screens.
const Vec3 kLitRooms[] = {{1.0f, 0.86f, 0.62f}, {0.98f, 0.9f, 0.74f}, {0.95f, 0.8f, 0.6f}, {0.78f, 0.86f, 1.0f}};
const Vec3 kLitOffice{0.86f, 0.92f, 1.0f};
constexpr float kLitShare = 0.42f;
constexpr float kParapet = 0.6f;
constexpr float kParapetWall = 0.25f;

// Measured from the facade's left end, not the plot's centre, and kept to the middle half of the
// frontage: 5 to 15 on a width of 20. The door, the windows beside it and the garden path each
// work it out again from the same seed, so they agree.
float DoorAt(const BuildingDesign& d) {
    return 0.25f * d.width() + 0.5f * d.width() * StableNoise::Unit(static_cast<int>(d.seed), 11);
}

}  // namespace

// The sides go round the building corner to corner, each starting where the last one ended, so
// `along` runs left to right as seen from outside.
BuildingMesher::Facade BuildingMesher::FacadeOf(const BuildingDesign& d, int side) {
    switch (side) {
        case 0: return {{d.x0, 0, 0}, {1, 0, 0}, {0, 0, 1}, d.width()};
        case 1: return {{d.x1, 0, 0}, {0, 0, -1}, {1, 0, 0}, d.depth};
        case 2: return {{d.x1, 0, -d.depth}, {-1, 0, 0}, {0, 0, -1}, d.width()};
        default: return {{d.x0, 0, -d.depth}, {0, 0, 1}, {-1, 0, 0}, d.depth};
    }
}

void BuildingMesher::Paint(const BuildingDesign& d) {
    switch (d.kind) {
        case BuildingKind::Apartment:
            Walls(d, false);
            FloorBands(d);
            PunchedWindows(d, 0, 3.0f, 1.4f, 0.9f, 1.5f);
            FlatRoof(d);
            break;
        case BuildingKind::Office:
            Walls(d, false);
            GlassBands(d);
            FlatRoof(d);
            break;
        case BuildingKind::Shop:
            Walls(d, false);
            Shopfront(d);
            // Windows start at floor 1 to stay off the shopfront, which leaves the ground floor's
            // sides and back plain.
            if (d.floors > 1) {
                FloorBands(d);
                PunchedWindows(d, 1, 3.0f, 1.4f, 0.9f, 1.5f);
            }
            FlatRoof(d);
            break;
        case BuildingKind::House:
            Walls(d, false);
            FrontDoor(d);
            PunchedWindows(d, 0, 2.6f, 1.1f, 0.8f, 1.3f);
            PitchedRoof(d);
            break;
    }
}

// The box reaches down to -groundDepth_, while floors are counted from zero. Paint leaves the top
// off because either kind of roof covers it.
void BuildingMesher::Walls(const BuildingDesign& d, bool withTop) {
    LocalBox({d.x0, -groundDepth_, -d.depth}, {d.x1, d.wallHeight(), 0.0f}, d.wall,
             withTop ? MeshBatch::kNoBottom : MeshBatch::kPosX | MeshBatch::kNegX | MeshBatch::kPosZ | MeshBatch::kNegZ);
}

void BuildingMesher::FlatRoof(const BuildingDesign& d) {
    const float h = d.wallHeight(), t = kParapetWall, lip = 0.1f;
    LocalQuad({d.x0, h, 0}, {d.x1, h, 0}, {d.x1, h, -d.depth}, {d.x0, h, -d.depth}, kUp, d.roof, day_);
    // The parapet stands a hand's width proud of the walls, so its edge reads.
    LocalBox({d.x0 - lip, h - 0.3f, -t}, {d.x1 + lip, h + kParapet, lip}, d.trim);
    LocalBox({d.x0 - lip, h - 0.3f, -d.depth - lip}, {d.x1 + lip, h + kParapet, -d.depth + t}, d.trim);
    // The side strips stop where the front and back ones begin, so the boxes don't overlap at the
    // corners.
    LocalBox({d.x0 - lip, h - 0.3f, -d.depth + t}, {d.x0 + t, h + kParapet, -t}, d.trim);
    LocalBox({d.x1 - t, h - 0.3f, -d.depth + t}, {d.x1 + lip, h + kParapet, -t}, d.trim);
    // Plant room or lift housing on the roof.
    const float u = StableNoise::Unit(static_cast<int>(d.seed), 12), v = StableNoise::Unit(static_cast<int>(d.seed), 13);
    const Vec3 size = d.kind == BuildingKind::Office ? Vec3(0.4f * d.width(), 2.2f, 0.4f * d.depth) : Vec3(3.0f, 2.4f, 3.0f);
    // A roof without 1.0 to spare on every side of the box goes without one, which also keeps the
    // ranges below from turning negative. A box 3.0 wide needs a width of at least 5.0.
    if (size.x + 2.0f > d.width() || size.z + 2.0f > d.depth) return;
    // The noise slides the box over what its size and margins leave free: width 20 and size 8
    // leave 10, so the centre falls between x0 + 5 and x0 + 15.
    const float x = d.x0 + 1.0f + 0.5f * size.x + u * (d.width() - size.x - 2.0f);
    const float z = -1.0f - 0.5f * size.z - v * (d.depth - size.z - 2.0f);
    LocalBox({x - 0.5f * size.x, h, z - 0.5f * size.z}, {x + 0.5f * size.x, h + size.y, z + 0.5f * size.z}, kPlant);
}

void BuildingMesher::PitchedRoof(const BuildingDesign& d) {
    const float h = d.wallHeight(), over = 0.3f;
    // The rise is three quarters of the run from eave to ridge, so every house has the same slope:
    // depth 10 gives a run of 5.3 and a rise of 3.975.
    const float half = 0.5f * d.depth, rise = 0.75f * (half + over), ridge = h + rise;
    const float xa = d.x0 - over, xb = d.x1 + over, zf = over, zb = -d.depth - over, zm = -half;
    LocalQuad({xa, h, zf}, {xb, h, zf}, {xb, ridge, zm}, {xa, ridge, zm}, {0, 1, 1}, d.roof, day_);
    LocalQuad({xa, h, zb}, {xb, h, zb}, {xb, ridge, zm}, {xa, ridge, zm}, {0, 1, -1}, d.roof, day_);
    // Undersides of the eaves, seen from the street.
    const Vec3 eaves = d.roof * 0.6f;
    LocalQuad({xa, h, zf}, {xb, h, zf}, {xb, ridge, zm}, {xa, ridge, zm}, {0, -1, -1}, eaves, day_);
    LocalQuad({xa, h, zb}, {xb, h, zb}, {xb, ridge, zm}, {xa, ridge, zm}, {0, -1, 1}, eaves, day_);
    for (float x : {d.x0, d.x1}) {
        // The gable starts at the wall line, where the roof plane is already 0.225 above h, so it
        // stays tucked under the roof up to the ridge.
        const Vec3 a = World({x, h, 0}), b = World({x, h, -d.depth}), c = World({x, ridge, zm});
        const Vec3 out = turn_ * Vec3(x == d.x0 ? -1.0f : 1.0f, 0, 0);
        // Triangle is given no facing, so the winding is settled here: if a, b, c would face into
        // the house, b and c change places.
        if (glm::dot(glm::cross(b - a, c - a), out) >= 0.0f) {
            day_.Triangle(a, b, c, d.wall);
        } else {
            day_.Triangle(a, c, b, d.wall);
        }
    }
    if (StableNoise::Unit(static_cast<int>(d.seed), 14) < 0.6f) {
        const float cx = d.x0 + 0.2f * d.width() + 0.6f * d.width() * StableNoise::Unit(static_cast<int>(d.seed), 15);
        const float cz = -0.7f * d.depth;
        // Starting at the wall top and ending 0.6 above the ridge, the box passes through the
        // slope with no need to work out the roof's height at that spot.
        LocalBox({cx - 0.35f, h, cz - 0.35f}, {cx + 0.35f, ridge + 0.6f, cz + 0.35f}, d.trim * 0.7f);
    }
}

void BuildingMesher::PunchedWindows(const BuildingDesign& d, int firstFloor, float pitch, float width, float sill,
                                    float height) {
    const float door = DoorAt(d);
    const bool house = d.kind == BuildingKind::House;
    for (int side = 0; side < 4; ++side) {
        const Facade f = FacadeOf(d, side);
        // Holds back 0.8 for the corners, then shares the remainder between both ends: length 20
        // at pitch 3 gives 6 columns, a margin of 1 and a first centre at 2.5. A side too short
        // for one column stays blank.
        const int columns = static_cast<int>((f.length - 0.8f) / pitch);
        if (columns < 1) continue;
        const float margin = 0.5f * (f.length - static_cast<float>(columns) * pitch);
        for (int floor = firstFloor; floor < d.floors; ++floor) {
            // Upper floors stack on the ground floor's own height, so a shop's floor 2 starts at
            // 4.2 + 3.0 = 7.2.
            const float base = floor == 0 ? 0.0f : d.groundFloor + static_cast<float>(floor - 1) * d.floorHeight;
            for (int c = 0; c < columns; ++c) {
                const float u = margin + (static_cast<float>(c) + 0.5f) * pitch;
                // Half a house window (0.55) and half the door's lintel (0.7) make 1.25, so 1.4
                // leaves a small gap between them.
                if (house && side == 0 && floor == 0 && std::abs(u - door) < 1.4f) continue;
                // Side, floor and column are mixed into the seed so that windows draw separately;
                // the second number then separates one window's glass, lighting and lamp colour.
                const int key = static_cast<int>(d.seed) ^ (side * 7919 + floor * 104729 + c * 1299709);
                const Vec3 glass = StableNoise::Unit(key, 1) < 0.3f ? kGlassLight : kGlass;
                OnFacade(f, u - 0.5f * width, u + 0.5f * width, base + sill, base + sill + height, 0.03f, glass, day_);
                // The day glass is painted whether or not the room is lit, so only the night batch
                // depends on this draw.
                if (StableNoise::Unit(key, 2) < kLitShare) {
                    const Vec3 lit = kLitRooms[StableNoise::Pick(4, key, 3)];
                    OnFacade(f, u - 0.5f * width, u + 0.5f * width, base + sill, base + sill + height, 0.05f, lit, night_);
                }
            }
        }
    }
}

void BuildingMesher::FloorBands(const BuildingDesign& d) {
    // Starting at 1 puts bands only between storeys, with none at the foot of the wall.
    for (int floor = 1; floor < d.floors; ++floor) {
        const float base = d.groundFloor + static_cast<float>(floor - 1) * d.floorHeight;
        for (int side = 0; side < 4; ++side) {
            const Facade f = FacadeOf(d, side);
            OnFacade(f, 0.0f, f.length, base - 0.12f, base + 0.12f, 0.02f, d.trim, day_);
        }
    }
}

void BuildingMesher::GlassBands(const BuildingDesign& d) {
    constexpr float kBay = 3.0f;
    for (int side = 0; side < 4; ++side) {
        const Facade f = FacadeOf(d, side);
        // At least one bay, so a short side can't divide by zero. The bays then stretch to fill
        // the side: length 20 gives 6 bays of 3.33.
        const int bays = std::max(1, static_cast<int>(f.length / kBay));
        const float bay = f.length / static_cast<float>(bays);
        for (int floor = 0; floor < d.floors; ++floor) {
            // Counting the ground floor as an ordinary one relies on offices having both heights
            // equal, as their design sets them.
            const float base = static_cast<float>(floor) * d.floorHeight;
            // A solid band at each floor; the glass body shows between.
            OnFacade(f, 0.0f, f.length, base, base + 0.9f, 0.03f, d.trim, day_);
            for (int b = 0; b < bays; ++b) {
                const int key = static_cast<int>(d.seed) ^ (side * 7919 + floor * 104729 + b * 1299709);
                if (StableNoise::Unit(key, 4) < 0.5f)
                    OnFacade(f, static_cast<float>(b) * bay + 0.1f, static_cast<float>(b + 1) * bay - 0.1f, base + 0.95f,
                             base + d.floorHeight - 0.1f, 0.05f, kLitOffice, night_);
            }
        }
        // Mullions between the bays, full height.
        for (int b = 1; b < bays; ++b) {
            // Mullions stand in front of the floor bands, and their half-width of 0.08 stays
            // inside the 0.1 that lit panes keep clear at each bay edge.
            const float u = static_cast<float>(b) * bay;
            OnFacade(f, u - 0.08f, u + 0.08f, 0.0f, d.wallHeight(), 0.04f, d.trim, day_);
        }
    }
    const Facade front = FacadeOf(d, 0);
    const float door = 0.5f * d.width();
    OnFacade(front, door - 1.5f, door + 1.5f, 0.0f, 2.6f, 0.045f, kDarkDoor, day_);
}

void BuildingMesher::Shopfront(const BuildingDesign& d) {
    const Facade f = FacadeOf(d, 0);
    const float w = d.width(), door = DoorAt(d);
    OnFacade(f, 0.5f, w - 0.5f, 0.3f, 3.0f, 0.03f, kShopGlass, day_);
    // The whole shop window glows at night, with no draw to leave some shops dark.
    OnFacade(f, 0.5f, w - 0.5f, 0.3f, 3.0f, 0.05f, kLitRooms[1], night_);
    OnFacade(f, door - 0.8f, door + 0.8f, 0.0f, 2.5f, 0.045f, kDarkDoor, day_);
    // Awning in stripes, reaching out over the forecourt but not onto the walk.
    const float reach = std::clamp(d.setback - 0.7f, 0.4f, 1.3f);
    // The awning slopes down from above the glass, which ends at 3.0, and its outer edge still
    // clears the top of the door at 2.5.
    const float top = 3.35f, low = 2.8f;
    // Stripes are about 1.0 wide and stretch to fit: a width of 12 gives 11 of about 1.04. The
    // minimum of two keeps both colours in view.
    const int stripes = std::max(2, static_cast<int>(w - 0.6f));
    const float stripe = (w - 0.6f) / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const float xa = d.x0 + 0.3f + stripe * static_cast<float>(i), xb = xa + stripe;
        LocalQuad({xa, top, 0.0f}, {xb, top, 0.0f}, {xb, low, reach}, {xa, low, reach}, {0, 1, 1}, i % 2 ? kWhite : d.accent, day_);
    }
    LocalQuad({d.x0 + 0.3f, top, 0.0f}, {d.x1 - 0.3f, top, 0.0f}, {d.x1 - 0.3f, low, reach}, {d.x0 + 0.3f, low, reach},
              {0, -1, -1}, d.accent * 0.55f, day_);
    LocalQuad({d.x0 + 0.3f, low, reach}, {d.x1 - 0.3f, low, reach}, {d.x1 - 0.3f, low - 0.25f, reach},
              {d.x0 + 0.3f, low - 0.25f, reach}, {0, 0, 1}, d.accent, day_);
    // The sign: a board above the awning with blocks of lettering that glow at night.
    const float signW = std::min(w - 1.6f, 9.0f);
    // A shop narrower than 3.6 gets no sign. Because this leaves the method, parts that every shop
    // needs must come before it.
    if (signW < 2.0f) return;
    const float sx0 = d.x0 + 0.5f * (w - signW);
    LocalBox({sx0, 3.5f, 0.0f}, {sx0 + signW, 4.15f, 0.15f}, kWhite, MeshBatch::kAll & ~MeshBatch::kNegZ);
    float x = sx0 + 0.3f;
    // Stopping 0.6 short of the board's end means the last block, cut off 0.3 from that end, is
    // still at least 0.3 wide.
    for (int i = 0; x < sx0 + signW - 0.6f; ++i) {
        const float letter = 0.3f + 0.35f * StableNoise::Unit(static_cast<int>(d.seed), 20 + i);
        const float end = std::min(x + letter, sx0 + signW - 0.3f);
        const Vec3 a{x, 3.63f, 0.17f}, b{end, 3.63f, 0.17f}, c{end, 4.02f, 0.17f}, e{x, 4.02f, 0.17f};
        LocalQuad(a, b, c, e, {0, 0, 1}, d.accent, day_);
        LocalQuad(a + Vec3(0, 0, 0.01f), b + Vec3(0, 0, 0.01f), c + Vec3(0, 0, 0.01f), e + Vec3(0, 0, 0.01f), {0, 0, 1},
                  glm::mix(d.accent, Vec3(1.0f), 0.5f), night_);
        x = end + 0.15f;
    }
}

void BuildingMesher::FrontDoor(const BuildingDesign& d) {
    const Facade f = FacadeOf(d, 0);
    const float door = DoorAt(d);
    const Vec3 colour = kDoors[StableNoise::Pick(4, static_cast<int>(d.seed), 16)];
    OnFacade(f, door - 0.5f, door + 0.5f, 0.0f, 2.1f, 0.03f, colour, day_);
    OnFacade(f, door - 0.7f, door + 0.7f, 2.1f, 2.3f, 0.05f, d.trim, day_);
}

void BuildingMesher::Forecourt(const BuildingDesign& d, float pavementHeight) {
    // With almost no setback the facade meets the pavement and there is no ground to cover.
    if (d.setback <= 0.05f) return;
    if (d.kind == BuildingKind::House) {
        // A garden path from the front door to the walk.
        const float door = d.x0 + DoorAt(d), y = -groundDepth_ + 0.04f;
        // The path lies 0.04 above the foot of the walls. DoorAt counts from the facade's left
        // end, so x0 was added to bring it into the plot's frame.
        LocalQuad({door - 0.6f, y, 0.0f}, {door + 0.6f, y, 0.0f}, {door + 0.6f, y, d.setback}, {door - 0.6f, y, d.setback},
                  kUp, kPath, day_);
        return;
    }
    // The faces towards the wall and the pavement are left out, as the paving butts against both.
    LocalBox({d.x0, -groundDepth_, 0.0f}, {d.x1, pavementHeight, d.setback}, kPaving,
             MeshBatch::kTop | MeshBatch::kPosX | MeshBatch::kNegX);
}

void BuildingMesher::OnFacade(const Facade& f, float u0, float u1, float v0, float v1, float proud, const Vec3& tint,
                              MeshBatch& into) {
    const Vec3 out = f.normal * proud;
    const Vec3 a = f.origin + f.along * u0 + Vec3(0, v0, 0) + out, b = f.origin + f.along * u1 + Vec3(0, v0, 0) + out;
    const Vec3 c = f.origin + f.along * u1 + Vec3(0, v1, 0) + out, e = f.origin + f.along * u0 + Vec3(0, v1, 0) + out;
    LocalQuad(a, b, c, e, f.normal, tint, into);
}

void BuildingMesher::LocalQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Vec3& tint,
                               MeshBatch& into) {
    // Corners take the full placement, but the facing takes only its 3x3 part, since a direction
    // must not be shifted.
    into.QuadFacing(World(a), World(b), World(c), World(d), turn_ * facing, tint);
}

void BuildingMesher::LocalBox(const Vec3& lo, const Vec3& hi, const Vec3& tint, unsigned faces) {
    // Box is handed the placement along with a centre and size, so the corners stay in the plot's
    // frame here. Boxes go only into the day batch.
    day_.Box(placement_, 0.5f * (lo + hi), hi - lo, tint, faces);
}

}  // namespace busline
