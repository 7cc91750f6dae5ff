/*
 * Models bus stops, service bays and a wash brush from boxes, rods and lettering. Part functions
 * work in real metres around a ground-level origin; Build runs the one named in kEntries and
 * shrinks the result by that row's unit, which UnitMetres reports so a caller can scale it back.
 * Glass and lit surfaces are separate meshes laid out in the same coordinates as their solid
 * partner, so a pair needs one transform and must be edited together. Within a mesh the parts
 * share one builder, and code that changes its placement sets it back to identity afterwards.
 */
#include "content/PropMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/SolidBuilder.h"

namespace busline {
namespace {
using Axis = SolidBuilder::Axis;
constexpr float kPi = 3.14159265358979f;

const Vec3 kWhite{1.0f};
const Vec3 kOffWhite{0.92f, 0.92f, 0.9f};
const Vec3 kDark{0.1f, 0.1f, 0.11f};
const Vec3 kSteel{0.56f, 0.58f, 0.62f};
const Vec3 kRoofGrey{0.3f, 0.33f, 0.36f};
const Vec3 kConcrete{0.64f, 0.64f, 0.62f};
const Vec3 kWood{0.56f, 0.37f, 0.21f};
const Vec3 kDarkGlass{0.17f, 0.24f, 0.3f};
const Vec3 kLitWindow{0.98f, 0.86f, 0.6f};
const Vec3 kShopWindow{0.7f, 0.8f, 0.8f};
const Vec3 kLamp{1.0f, 0.97f, 0.88f};
const Vec3 kCaution{0.95f, 0.76f, 0.1f};
const Vec3 kStopBlue{0.08f, 0.28f, 0.58f};
const Vec3 kStopGreen{0.04f, 0.42f, 0.28f};
const Vec3 kTeal{0.0f, 0.52f, 0.55f};
const Vec3 kNavy{0.1f, 0.17f, 0.4f};
const Vec3 kWashBlue{0.08f, 0.42f, 0.78f};
const Vec3 kRubber{0.09f, 0.09f, 0.1f};
// Tree uses one shade for each of its three crown blobs.
const Vec3 kLeaves[] = {{0.24f, 0.48f, 0.2f}, {0.3f, 0.56f, 0.22f}, {0.2f, 0.42f, 0.17f}};

// Lettering turned to face a way: it reads left to right from that side.
const Mat4 kFacePlusZ = glm::rotate(Mat4(1.0f), kPi, Vec3(0, 1, 0));
// Lettering faces -Z unturned, so this is the identity and the other facings are turns from it.
const Mat4 kFaceMinusZ{1.0f};
// A quarter turn about Y carries (0, 0, -1) to (-1, 0, 0).
const Mat4 kFaceMinusX = glm::rotate(Mat4(1.0f), 0.5f * kPi, Vec3(0, 1, 0));
const Mat4 kFacePlusX = glm::rotate(Mat4(1.0f), -0.5f * kPi, Vec3(0, 1, 0));
// Painted on the ground, read by someone driving toward -Z.
const Mat4 kOnGround = glm::rotate(Mat4(1.0f), kPi, Vec3(0, 1, 0)) * glm::rotate(Mat4(1.0f), 0.5f * kPi, Vec3(1, 0, 0));

// Text is turned about its own origin first and then moved to `at`; the other order would swing it
// around the mesh's origin. The placement stays in force for later shapes, so it is reset before
// returning.
void Letters(SolidBuilder& b, std::string_view text, Vec3 at, const Mat4& facing, float dot, Vec3 tint) {
    b.SetPlacement(glm::translate(Mat4(1.0f), at) * facing);
    b.Lettering(text, {0, 0, 0}, dot, 0.02f, tint);
    b.SetPlacement(Mat4(1.0f));
}

// Proportions follow `height`, apart from a fixed 0.08 in the trunk that keeps small trees from
// getting spindly. At height 5 the trunk ends at 3.1, inside a main crown spanning 2.3 to 4.7. The
// second blob tops out at 1.07 times the height, so leave room above.
void Tree(SolidBuilder& b, Vec3 at, float height) {
    b.Rod(at, at + Vec3(0, 0.62f * height, 0), 0.04f * height + 0.08f, {0.4f, 0.27f, 0.16f}, 8);
    const float r = 0.3f * height;
    b.Ellipsoid(at + Vec3(0, 0.7f * height, 0), {r, 0.8f * r, r}, kLeaves[0]);
    b.Ellipsoid(at + Vec3(0.35f * r, 0.86f * height, 0.2f * r), Vec3(0.7f * r), kLeaves[1]);
    b.Ellipsoid(at + Vec3(-0.4f * r, 0.8f * height, -0.3f * r), Vec3(0.65f * r), kLeaves[2]);
}

// Slats on legs, seat toward +Z; `back` adds a backrest at -Z.
void Bench(SolidBuilder& b, Vec3 at, float length, bool back) {
    // `at` is the ground point under the middle of the seat.
    const float h = 0.5f * length;
    for (int i = 0; i < 3; ++i) {
        // Slats 0.1 deep at a 0.13 pitch leave gaps of 0.03.
        const float z = at.z - 0.15f + 0.13f * float(i);
        b.Block({at.x - h, at.y + 0.42f, z - 0.05f}, {at.x + h, at.y + 0.45f, z + 0.05f}, kWood);
    }
    if (back) {
        for (float y : {0.6f, 0.74f}) b.Block({at.x - h, at.y + y, at.z - 0.24f}, {at.x + h, at.y + y + 0.1f, at.z - 0.2f}, kWood);
    }
    // Legs stand 0.15 in from the ends: at x = -0.75 and 0.75 for a 1.8 m bench.
    for (float x : {at.x - h + 0.15f, at.x + h - 0.15f}) {
        b.Block({x - 0.025f, at.y, at.z - 0.2f}, {x + 0.025f, at.y + 0.42f, at.z + 0.16f}, kDark);
        if (back) b.Block({x - 0.025f, at.y + 0.42f, at.z - 0.25f}, {x + 0.025f, at.y + 0.86f, at.z - 0.2f}, kDark);
    }
}

void Bin(SolidBuilder& b, Vec3 at) {
    b.parts().Cylinder(at + Vec3(0, 0.4f, 0), 0.22f, 0.8f, 14, {0.22f, 0.33f, 0.28f});
    // The lid's underside is at 0.795, slightly below the can's top at 0.8, so no slit shows
    // between them.
    b.parts().Cylinder(at + Vec3(0, 0.82f, 0), 0.24f, 0.05f, 14, kDark);
}

// --- Bus stop --------------------------------------------------------------

constexpr float kShelterHalf = 2.4f, kShelterBack = 0.9f, kShelterFront = -0.75f, kShelterRoof = 2.5f;

// The shelter runs along Z, with its back wall at x = 0.9 and its open side towards -X.
// ShelterGlass and ShelterLights repeat several of these offsets as plain numbers, so moving a
// post, rail or the poster case means changing them too.
void ShelterFrame(SolidBuilder& b) {
    const float L = kShelterHalf, xb = kShelterBack, xf = kShelterFront, H = kShelterRoof;
    b.Prism(Axis::Z, SolidBuilder::RoundedRect({-1.05f, H}, {1.05f, H + 0.12f}, 0.05f, 2), -L - 0.1f, L + 0.1f, kRoofGrey);
    b.Block({-1.08f, H - 0.06f, -L - 0.1f}, {-1.02f, H + 0.16f, L + 0.1f}, kStopBlue);
    for (float z : {-L + 0.05f, 0.0f, L - 0.05f}) b.Block({xb - 0.04f, 0, z - 0.04f}, {xb + 0.04f, H, z + 0.04f}, kSteel);
    for (float z : {-L + 0.05f, L - 0.05f}) b.Block({xf - 0.04f, 0, z - 0.04f}, {xf + 0.04f, H, z + 0.04f}, kSteel);
    // Rails at the foot and head of the glass, along the back and across the -Z end; the poster
    // case closes the other end.
    for (float y : {0.1f, 2.4f}) {
        b.Block({xb - 0.03f, y, -L}, {xb + 0.03f, y + 0.05f, L}, kSteel);
        b.Block({xf, y, -L + 0.02f}, {xb, y + 0.05f, -L + 0.08f}, kSteel);
    }
    // Bench along the back wall.
    for (int i = 0; i < 3; ++i) {
        const float x = 0.36f + 0.13f * float(i);
        b.Block({x, 0.44f, -1.6f}, {x + 0.11f, 0.47f, 1.6f}, kWood);
    }
    for (float y : {0.58f, 0.72f}) b.Block({0.76f, y, -1.6f}, {0.79f, y + 0.1f, 1.6f}, kWood);
    for (float z : {-1.5f, 0.0f, 1.5f}) {
        b.Block({0.4f, 0, z - 0.02f}, {0.72f, 0.44f, z + 0.02f}, kSteel);
        b.Block({0.76f, 0.44f, z - 0.02f}, {0.8f, 0.84f, z + 0.02f}, kSteel);
    }
    // Timetable on the back wall, inside.
    b.Block({0.83f, 1.2f, -1.95f}, {0.87f, 2.0f, -1.35f}, kOffWhite);
    for (int i = 0; i < 9; ++i) {
        // Row 0 is a wide heading of 0.4; the rest cycle through 0.27, 0.32 and 0.22 to look like
        // uneven text.
        const float y = 1.88f - 0.075f * float(i), w = i == 0 ? 0.4f : 0.22f + 0.05f * float(i % 3);
        // The bars stand 5 mm out from the sheet towards -X, the side a waiting passenger sees.
        b.Block({0.825f, y - 0.012f, -1.9f}, {0.83f, y + 0.012f, -1.9f + w}, kDark);
    }
    // The poster case at the far end.
    b.Block({-0.6f, 0.25f, L - 0.12f}, {0.8f, 2.25f, L - 0.02f}, kRoofGrey);
    // Beyond the end of the roof, so the bin clears the end pane.
    Bin(b, {-0.6f, 0, -L - 0.4f});
}

// Panes fill the openings ShelterFrame leaves: 0.15 is the top of the lower rail and 2.4 the
// bottom of the upper one. The back is split at z = 0, each half stopping at the face of the
// middle post, 0.04 from its centre.
void ShelterGlass(SolidBuilder& b) {
    const float L = kShelterHalf;
    b.Block({0.885f, 0.15f, -L + 0.09f}, {0.905f, 2.4f, -0.04f}, kWhite);
    b.Block({0.885f, 0.15f, 0.04f}, {0.905f, 2.4f, L - 0.09f}, kWhite);
    b.Block({kShelterFront + 0.05f, 0.15f, -L + 0.04f}, {kShelterBack - 0.05f, 2.4f, -L + 0.06f}, kWhite);
}

void Poster(SolidBuilder& b, float z, const Mat4& facing) {
    b.SetPlacement(glm::translate(Mat4(1.0f), {0.1f, 1.25f, z}) * facing);
    b.Block({-0.65f, -0.95f, -0.01f}, {0.65f, 0.95f, 0.0f}, {0.12f, 0.42f, 0.78f});
    b.Block({-0.65f, -0.95f, -0.012f}, {0.65f, -0.45f, -0.01f}, {0.98f, 0.55f, 0.15f});
    b.Prism(Axis::Z, SolidBuilder::Ellipse({0.25f, 0.45f}, Vec2(0.28f), 16), -0.014f, -0.01f, {1.0f, 0.88f, 0.3f});
    b.Lettering("CITY LINE", {0, -0.7f, -0.012f}, 0.03f, 0.006f, kWhite);
    b.Lettering("RIDE EASY", {0, -0.1f, -0.012f}, 0.032f, 0.006f, kWhite);
    b.SetPlacement(Mat4(1.0f));
}

void ShelterLights(SolidBuilder& b) {
    // The case's faces are at kShelterHalf - 0.12 and - 0.02; each sheet's back sits 5 mm outside
    // its face.
    Poster(b, kShelterHalf - 0.125f, kFaceMinusZ);
    Poster(b, kShelterHalf - 0.015f, kFacePlusZ);
    b.Block({-0.25f, kShelterRoof - 0.02f, -1.8f}, {0.25f, kShelterRoof, 1.8f}, kLamp);
    // The blue fascia's outer face is x = -1.08, and 0.05 above the roof line is its mid-height.
    Letters(b, "BUS STOP", {-1.08f, kShelterRoof + 0.05f, 0}, kFaceMinusX, 0.035f, kWhite);
}

void StopSign(SolidBuilder& b) {
    b.Rod({0, 0, 0}, {0, 2.95f, 0}, 0.04f, kSteel, 10);
    b.Ellipsoid({0, 2.96f, 0}, Vec3(0.05f), kSteel, 8, 6);
    b.Block({-0.3f, 2.28f, -0.015f}, {0.3f, 2.92f, 0.015f}, kCaution);
    // Smaller than the yellow plate by 3 cm on each edge but 5 mm thicker per side, so the yellow
    // is left showing as a border.
    b.Block({-0.27f, 2.31f, -0.02f}, {0.27f, 2.89f, 0.02f}, kStopGreen);
    for (float side : {-1.0f, 1.0f}) {
        // Both faces are drawn by mirroring z. For side = -1, z is -0.02 and z1 is -0.027, so min
        // and max put the smaller value in the first corner again.
        const float z = side * 0.02f, z1 = side * 0.027f;
        // A bus drawn in white, windows showing the plate through.
        b.Block({-0.19f, 2.42f, std::min(z, z1)}, {0.19f, 2.64f, std::max(z, z1)}, kWhite);
        for (int i = 0; i < 3; ++i) {
            const float x = -0.15f + 0.1f * float(i);
            // Another 3 mm out from the white body, so the green isn't buried in it.
            b.Block({x, 2.53f, std::min(z1, z1 + side * 0.003f)}, {x + 0.08f, 2.61f, std::max(z1, z1 + side * 0.003f)}, kStopGreen);
        }
        for (float x : {-0.11f, 0.11f}) b.Block({x - 0.035f, 2.39f, std::min(z, z1)}, {x + 0.035f, 2.45f, std::max(z, z1)}, kDark);
        Letters(b, "BUS", {0, 2.78f, side * 0.02f}, side > 0 ? kFacePlusZ : kFaceMinusZ, 0.022f, kWhite);
        Letters(b, "7 12", {0, 2.15f, side * 0.015f}, side > 0 ? kFacePlusZ : kFaceMinusZ, 0.022f, kDark);
    }
    b.Block({-0.22f, 2.05f, -0.012f}, {0.22f, 2.25f, 0.012f}, kOffWhite);
    // Timetable case facing the pavement (+X).
    b.Block({0.04f, 1.2f, -0.17f}, {0.1f, 1.7f, 0.17f}, kRoofGrey);
    b.Block({0.1f, 1.23f, -0.14f}, {0.105f, 1.67f, 0.14f}, kOffWhite);
    for (int i = 0; i < 6; ++i) {
        const float y = 1.6f - 0.06f * float(i);
        // Rows alternate between 0.17 and 0.19 long.
        b.Block({0.105f, y - 0.01f, -0.11f}, {0.108f, y + 0.01f, 0.06f + 0.02f * float(i % 2)}, kDark);
    }
}

// --- Fuel station ----------------------------------------------------------

constexpr float kIslandX = 3.5f, kPumpZ = 2.0f;

void Pump(SolidBuilder& b, float x) {
    const float z = kPumpZ;
    b.Prism(Axis::Y, SolidBuilder::RoundedRect({x - 0.28f, z - 0.45f}, {x + 0.28f, z + 0.45f}, 0.08f, 2), 0.18f, 2.0f, kOffWhite);
    b.Block({x - 0.3f, 2.0f, z - 0.47f}, {x + 0.3f, 2.25f, z + 0.47f}, kTeal);
    b.Block({x - 0.3f, 0.18f, z - 0.47f}, {x + 0.3f, 0.3f, z + 0.47f}, kDark);
    for (float s : {-1.0f, 1.0f}) {
        // For x = 3.5 and s = -1, face is 3.22 and out is 3.20; min and max below reorder such
        // pairs.
        const float face = x + s * 0.28f, out = face + s * 0.02f;
        b.Block({std::min(face, out), 1.32f, z - 0.3f}, {std::max(face, out), 1.78f, z + 0.3f}, kDark);
        // hz is the holster's near edge, and the hose runs down its middle, 0.05 further on.
        for (float hz : {z - 0.32f, z + 0.22f}) {
            b.Block({std::min(face, out + s * 0.04f), 0.9f, hz}, {std::max(face, out + s * 0.04f), 1.2f, hz + 0.1f}, kRoofGrey);
            // The hose hangs in a loop from its holster.
            const Vec3 top{out + s * 0.03f, 1.15f, hz + 0.05f}, low{out + s * 0.12f, 0.45f, hz + 0.05f};
            b.Rod(top, low, 0.022f, kRubber, 6).Rod(low, {face + s * 0.01f, 1.6f, hz + 0.05f}, 0.022f, kRubber, 6);
        }
    }
}

void FuelStation(SolidBuilder& b) {
    b.Block({-11, 0, -9.5f}, {11, 0.02f, 9.5f}, kConcrete);
    for (float x : {-kIslandX, kIslandX}) {
        b.Block({x - 0.6f, 0, -1.5f}, {x + 0.6f, 0.18f, 5.5f}, {0.8f, 0.8f, 0.78f});
        // Yellow end caps are 1 cm wider and higher than the kerb, so they cover its sides and
        // top.
        for (float z : {-1.5f, 5.3f}) b.Block({x - 0.61f, 0, z}, {x + 0.61f, 0.19f, z + 0.2f}, kCaution);
        for (float z : {-0.8f, 4.8f}) {
            b.Block({x - 0.25f, 0.18f, z - 0.25f}, {x + 0.25f, 5.0f, z + 0.25f}, kOffWhite);
            b.Block({x - 0.26f, 0.18f, z - 0.26f}, {x + 0.26f, 1.2f, z + 0.26f}, kTeal);
        }
        Pump(b, x);
    }
    // The canopy's underside is at 5.0, where the columns end; the lamps in FuelStationLights hang
    // from that height.
    b.Block({-7, 5.0f, -3}, {7, 5.25f, 7}, Vec3(0.95f));
    b.Block({-7.1f, 5.25f, -3.1f}, {7.1f, 5.95f, 7.1f}, kTeal);
    // Stands 2 cm out from the teal fascia so the stripe isn't hidden inside it.
    b.Block({-7.12f, 5.27f, -3.12f}, {7.12f, 5.33f, 7.12f}, kOffWhite);
    // The kiosk at the back, shop windows toward the pumps.
    b.Block({1.5f, 0, -9.5f}, {10.5f, 3.6f, -4.5f}, {0.86f, 0.84f, 0.78f});
    b.Block({1.4f, 3.0f, -9.6f}, {10.6f, 3.8f, -4.4f}, kTeal);
    b.Block({1.35f, 3.8f, -9.65f}, {10.65f, 3.9f, -4.35f}, kOffWhite);
    for (float x : {2.0f, 3.6f, 5.2f, 6.8f, 8.5f}) b.Block({x - 0.05f, 0.35f, -4.5f}, {x + 0.05f, 2.95f, -4.42f}, kRoofGrey);
    b.Block({2.0f, 0.35f, -4.48f}, {8.5f, 0.45f, -4.42f}, kRoofGrey);
    // Shelves reach 2 cm in front of the lit pane at z = -4.46, so they show as dark bands across
    // the window.
    for (float y : {1.2f, 1.9f}) b.Block({2.05f, y, -4.47f}, {8.45f, y + 0.05f, -4.44f}, {0.35f, 0.3f, 0.28f});
    b.Block({8.9f, 0, -4.5f}, {10.0f, 2.6f, -4.44f}, kRoofGrey);
    // Price sign by the road.
    b.Block({9.0f, 0, 7.8f}, {10.2f, 4.6f, 8.2f}, kTeal);
    b.Block({9.1f, 2.2f, 8.2f}, {10.1f, 4.4f, 8.22f}, kOffWhite);
    Bin(b, {0.0f, 0.0f, -1.0f});
}

void FuelStationLights(SolidBuilder& b) {
    for (float x : {-4.5f, 0.0f, 4.5f}) {
        for (float z : {-1.0f, 5.0f}) b.Block({x - 0.8f, 4.98f, z - 0.8f}, {x + 0.8f, 5.0f, z + 0.8f}, kLamp);
    }
    // z = 7.1 is the front of the canopy fascia and -4.4 the front of the kiosk's.
    Letters(b, "FUEL", {0, 5.63f, 7.1f}, kFacePlusZ, 0.08f, kWhite);
    Letters(b, "SHOP", {6.0f, 3.4f, -4.4f}, kFacePlusZ, 0.08f, kWhite);
    b.Block({2.05f, 0.45f, -4.47f}, {8.45f, 2.95f, -4.46f}, kShopWindow);
    b.Block({8.95f, 0.05f, -4.45f}, {9.95f, 2.5f, -4.44f}, kShopWindow);
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {-kIslandX, kIslandX}) {
            // 0.3 is the outer face of the pump's dark bezel; the screen adds 5 mm to it and
            // leaves a rim showing around it.
            const float face = x + s * 0.3f;
            b.Block({std::min(face, face + s * 0.005f), 1.38f, kPumpZ - 0.25f}, {std::max(face, face + s * 0.005f), 1.72f, kPumpZ + 0.25f},
                    {0.3f, 0.95f, 0.55f});
        }
    }
    const char* prices[] = {"1.59", "1.64", "0.99"};
    for (int i = 0; i < 3; ++i) {
        // Rows at 3.95, 3.35 and 2.75, each 0.44 high, leave 0.16 between them and fit the white
        // panel, which spans 2.2 to 4.4.
        const float y = 3.95f - 0.6f * float(i);
        b.Block({9.2f, y - 0.22f, 8.22f}, {10.0f, y + 0.22f, 8.24f}, kDark);
        Letters(b, prices[i], {9.6f, y, 8.24f}, kFacePlusZ, 0.05f, {1.0f, 0.62f, 0.1f});
    }
}

// --- Garage ----------------------------------------------------------------

constexpr float kGarageFront = 4.0f, kDoorHalf = 3.5f, kDoorTop = 5.0f;

// The front wall is three pieces around an opening 7 m wide and 5 m high, since boxes can't have
// holes cut in them. The floor runs on to z = 8 as a forecourt. Wall faces are written as numbers
// in GarageKit as well, where the left wall's inner face at -8.7 carries the bench and tool board.
void GarageShell(SolidBuilder& b) {
    const Vec3 clad{0.58f, 0.64f, 0.7f}, brick{0.56f, 0.33f, 0.27f};
    const float f = kGarageFront;
    b.Block({-9, 0, -8}, {9, 0.02f, 8}, kConcrete);
    b.Block({-9, 0, -8}, {9, 6, -7.7f}, clad);
    b.Block({-9, 0, -8}, {-8.7f, 6, f}, clad);
    b.Block({8.7f, 0, -8}, {9, 6, f}, clad);
    b.Block({-9, 0, f - 0.3f}, {-kDoorHalf, 6, f}, clad);
    b.Block({kDoorHalf, 0, f - 0.3f}, {9, 6, f}, clad);
    b.Block({-kDoorHalf, kDoorTop, f - 0.3f}, {kDoorHalf, 6, f}, clad);
    // The brick stands 2 cm out on the outside but ends inside the 0.3 m wall, so it isn't seen
    // from indoors.
    for (float x : {-9.02f, 8.72f}) b.Block({x, 0, -8.02f}, {x + 0.3f, 1.0f, f + 0.02f}, brick);
    b.Block({-9.02f, 0, f}, {-kDoorHalf, 1.0f, f + 0.02f}, brick);
    b.Block({kDoorHalf, 0, f}, {9.02f, 1.0f, f + 0.02f}, brick);
    // Ribs on the cladding.
    for (float x = -8.5f; x < 8.6f; x += 1.0f) {
        // Skips ribs within 3.7 m of the middle, which would cross the doorway. The first kept on
        // the right is 4.5 and the last 8.5, giving five on each side.
        if (std::abs(x) < kDoorHalf + 0.2f) continue;
        b.Block({x - 0.03f, 1.0f, f}, {x + 0.03f, 6.0f, f + 0.03f}, {0.5f, 0.56f, 0.62f});
    }
    b.Block({-9.2f, 6, -8.2f}, {9.2f, 6.3f, f + 0.2f}, kRoofGrey);
    b.Block({-9.25f, 6.3f, -8.25f}, {9.25f, 6.4f, f + 0.25f}, Vec3(0.75f));
    // The roller door rolled up under the header, and its guides.
    b.Rod({-kDoorHalf, 4.72f, f - 0.55f}, {kDoorHalf, 4.72f, f - 0.55f}, 0.28f, Vec3(0.45f), 14);
    b.Block({-kDoorHalf, 4.9f, f - 0.45f}, {kDoorHalf, 5.0f, f - 0.3f}, Vec3(0.5f));
    // Guides sit behind the front wall and overlap the edge of the opening by 0.1.
    for (float s : {-1.0f, 1.0f}) b.Block({s * kDoorHalf - 0.1f, 0, f - 0.45f}, {s * kDoorHalf + 0.1f, kDoorTop, f - 0.3f}, Vec3(0.3f));
    b.Block({5.0f, 0, f}, {6.1f, 2.2f, f + 0.03f}, {0.15f, 0.35f, 0.25f});
    b.Block({6.8f, 1.2f, f}, {8.4f, 2.6f, f + 0.03f}, kDarkGlass);
    b.Block({-8.4f, 1.2f, f}, {-5.0f, 2.6f, f + 0.03f}, kDarkGlass);
    b.Block({-3.0f, 5.15f, f}, {3.0f, 5.9f, f + 0.06f}, kNavy);
    // Guide lines for driving in, 5 mm above the concrete, from the door to the forecourt's edge.
    for (float x : {-1.6f, 1.6f}) b.Block({x - 0.06f, 0.02f, f}, {x + 0.06f, 0.025f, 8.0f}, kCaution);
}

// Equipment inside the shell, with the lift's posts and crossbeam centred on z = -2 so a vehicle
// drives in between them along Z.
void GarageKit(SolidBuilder& b) {
    const Vec3 yellow{0.95f, 0.72f, 0.1f};
    for (float s : {-1.0f, 1.0f}) {
        b.Block({s * 2.0f - 0.2f, 0, -2.25f}, {s * 2.0f + 0.2f, 3.6f, -1.75f}, yellow);
        b.Block({s * 2.0f - 0.25f, 0, -2.3f}, {s * 2.0f + 0.25f, 0.06f, -1.7f}, kDark);
        // Four arms reach inwards from the posts, to 1.4 m before and behind the posts' centre
        // line.
        for (float z : {-0.6f, -3.4f}) b.Bar({s * 1.85f, 0.45f, -2.0f}, {s * 0.9f, 0.45f, z}, {0.12f, 0.08f}, Vec3(0.25f));
        b.Block({s * 2.2f, 1.3f, -2.1f}, {s * 2.2f + s * 0.12f, 1.6f, -1.9f}, Vec3(0.2f));
    }
    b.Block({-2.2f, 3.6f, -2.1f}, {2.2f, 3.8f, -1.9f}, yellow);
    // Bench, cabinet and tool board on the left wall.
    b.Block({-8.7f, 0.9f, -6.0f}, {-7.9f, 0.96f, -2.0f}, kWood);
    b.Block({-8.7f, 0, -6.0f}, {-8.0f, 0.9f, -4.5f}, {0.72f, 0.1f, 0.08f});
    for (float z : {-4.3f, -2.1f}) b.Block({-8.05f, 0, z}, {-7.95f, 0.9f, z + 0.08f}, kDark);
    b.Block({-8.7f, 1.2f, -6.0f}, {-8.68f, 2.4f, -2.0f}, {0.78f, 0.66f, 0.46f});
    for (int i = 0; i < 8; ++i) {
        // Tools hang at even 0.45 steps with lengths cycling through 0.2, 0.28 and 0.36.
        const float z = -5.7f + 0.45f * float(i), h = 0.2f + 0.08f * float(i % 3);
        b.Block({-8.68f, 1.6f, z}, {-8.66f, 1.6f + h, z + 0.06f}, kDark);
    }
    for (int i = 0; i < 4; ++i) {
        // Tyres 0.25 thick at a 0.26 pitch leave 1 cm between them. The hubs are 0.26 tall, so
        // they fill that gap and show above the rubber.
        const Vec3 at{7.5f, 0.125f + 0.26f * float(i), -6.5f};
        b.parts().Cylinder(at, 0.42f, 0.25f, 18, kRubber).Cylinder(at, 0.22f, 0.26f, 12, Vec3(0.4f));
    }
    b.parts().Cylinder({7.8f, 0.45f, -4.5f}, 0.3f, 0.9f, 14, {0.1f, 0.3f, 0.7f});
    b.parts().Cylinder({7.0f, 0.45f, -4.2f}, 0.3f, 0.9f, 14, {0.7f, 0.15f, 0.1f});
}

void Garage(SolidBuilder& b) {
    GarageShell(b);
    GarageKit(b);
}

// The sign's letters start at the front of the navy board, 0.06 out from the wall; the last lamp
// sits over the side door.
void GarageLights(SolidBuilder& b) {
    for (float x : {-4.0f, 0.0f, 4.0f}) b.Block({x - 0.1f, 5.9f, -7.0f}, {x + 0.1f, 5.95f, 3.0f}, kLamp);
    Letters(b, "GARAGE", {0, 5.52f, kGarageFront + 0.06f}, kFacePlusZ, 0.09f, kWhite);
    b.Block({5.2f, 2.4f, kGarageFront}, {5.9f, 2.55f, kGarageFront + 0.12f}, kLamp);
}

// --- Wash bay --------------------------------------------------------------

void WashBay(SolidBuilder& b) {
    // Buses drive through along Z. The moving brush isn't part of this mesh; WashBrush makes it
    // separately, and just the motors and gantry are here.
    b.Block({-6, 0, -9}, {6, 0.02f, 9}, Vec3(0.62f, 0.63f, 0.64f));
    b.Block({-0.25f, 0.02f, -7}, {0.25f, 0.024f, 7}, Vec3(0.15f));
    // Grating bars across the drain, a hair above its surface so they stay visible.
    for (float z = -6.8f; z < 7.0f; z += 0.4f) b.Block({-0.25f, 0.024f, z}, {0.25f, 0.026f, z + 0.05f}, Vec3(0.35f));
    for (float s : {-1.0f, 1.0f}) {
        b.Block({s * 1.55f - 0.08f, 0, -7}, {s * 1.55f + 0.08f, 0.15f, 7}, kCaution);
        for (float z : {-8.5f, 0.0f, 8.5f}) b.Block({s * 4.5f - 0.15f, 0, z - 0.15f}, {s * 4.5f + 0.15f, 5.2f, z + 0.15f}, kSteel);
        b.Block({s * 4.5f - 0.05f, 0, -8.5f}, {s * 4.5f + 0.05f, 1.4f, 8.5f}, {0.45f, 0.55f, 0.65f});
        // The gantry's legs and the brush motors over the side brushes.
        b.Block({s * 2.9f - 0.2f, 0, -0.35f}, {s * 2.9f + 0.2f, 5.0f, 0.35f}, kOffWhite);
        b.Block({s * 2.9f - 0.21f, 0.6f, -0.36f}, {s * 2.9f + 0.21f, 0.9f, 0.36f}, kWashBlue);
        b.Block({s * 1.9f - 0.25f, 4.1f, -0.25f}, {s * 1.9f + 0.25f, 4.55f, 0.25f}, Vec3(0.5f));
        b.Rod({s * 2.8f, 0, -3}, {s * 2.8f, 4.2f, -3}, 0.06f, kSteel);
        b.Block({s * 2.8f - 0.15f, 0, 2.8f}, {s * 2.8f + 0.15f, 4.3f, 3.2f}, Vec3(0.5f));
    }
    // Spans to 3.1 on both sides, the outer faces of the gantry legs (2.9 + 0.2), and shares their
    // top at 5.0.
    b.Block({-3.1f, 4.55f, -0.4f}, {3.1f, 5.0f, 0.4f}, kWashBlue);
    b.Rod({-2.8f, 4.2f, -3}, {2.8f, 4.2f, -3}, 0.06f, kSteel);
    // Eleven nozzles, 0.5 m apart, with their tops touching the underside of the pipe (4.2 -
    // 0.06). The 2.6 limit lets in the last one at 2.5.
    for (float x = -2.5f; x < 2.6f; x += 0.5f) b.Block({x - 0.03f, 4.08f, -3.03f}, {x + 0.03f, 4.14f, -2.97f}, kDark);
    b.Block({-2.8f, 3.9f, 2.7f}, {2.8f, 4.3f, 3.3f}, Vec3(0.55f));
    b.Block({-5, 5.2f, -9}, {5, 5.45f, 9}, Vec3(0.78f));
    b.Block({-5.05f, 5.0f, -9.05f}, {5.05f, 5.6f, 9.05f}, kWashBlue);
    // Entry lights on a post.
    b.Rod({3.6f, 0, 8.8f}, {3.6f, 2.1f, 8.8f}, 0.05f, kSteel);
    b.Block({3.45f, 2.0f, 8.72f}, {3.75f, 2.75f, 8.88f}, kDark);
}

// The letters are placed on the fascia's +Z face at its mid-height, and the discs on the front of
// the post's dark box at z = 8.88.
void WashBayLights(SolidBuilder& b) {
    Letters(b, "BUS WASH", {0, 5.3f, 9.05f}, kFacePlusZ, 0.07f, kWhite);
    for (float x : {-2.5f, 2.5f}) b.Block({x - 0.08f, 4.98f, -8}, {x + 0.08f, 5.0f, 8}, kLamp);
    // The red is dim and the green below it bright, so the signal reads as "go".
    b.Prism(Axis::Z, SolidBuilder::Ellipse({3.6f, 2.56f}, Vec2(0.1f), 12), 8.88f, 8.9f, {0.35f, 0.06f, 0.05f});
    b.Prism(Axis::Z, SolidBuilder::Ellipse({3.6f, 2.2f}, Vec2(0.1f), 12), 8.88f, 8.9f, {0.2f, 1.0f, 0.35f});
}

// A unit-sized drum of stacked discs, alternating radius 0.5 and 0.43 in two colours so that its
// spin can be seen. It is already 1 m tall and 1 m across, which is why Build returns it without
// rescaling.
MeshData WashBrush() {
    SolidBuilder b;
    constexpr int kRibs = 16;
    for (int i = 0; i < kRibs; ++i) {
        // float(i) avoids integer division, which would give 0 for all sixteen. Each disc is
        // 0.0625 high, and the last ends exactly at 0.5.
        const float y0 = -0.5f + float(i) / kRibs, y1 = y0 + 1.0f / kRibs;
        const bool bristle = i % 2 == 0;
        b.Prism(Axis::Y, SolidBuilder::Ellipse({0, 0}, Vec2(bristle ? 0.5f : 0.43f), 16), y0, y1,
                bristle ? Vec3(0.15f, 0.45f, 0.9f) : Vec3(0.9f, 0.25f, 0.2f));
    }
    b.parts().Cylinder({0, 0, 0}, 0.07f, 1.0f, 10, Vec3(0.6f));
    return b.Build();
}

// --- Rest area -------------------------------------------------------------

void PicnicTable(SolidBuilder& b, Vec3 at) {
    b.Block(at + Vec3(-0.9f, 0.72f, -0.4f), at + Vec3(0.9f, 0.78f, 0.4f), kWood);
    for (float s : {-1.0f, 1.0f}) {
        b.Block(at + Vec3(-0.9f, 0.42f, s * 0.6f - 0.15f), at + Vec3(0.9f, 0.46f, s * 0.6f + 0.15f), kWood);
        // Opposite legs lean in from 0.7 at the ground and meet at the centre line, at 0.74,
        // inside the tabletop.
        for (float x : {-0.7f, 0.7f}) b.Bar(at + Vec3(x, 0, s * 0.7f), at + Vec3(x, 0.74f, 0), {0.06f, 0.06f}, kWood);
    }
}

// The arm points towards +X for any post. The glowing panel is added by RestAreaLights at these
// same offsets, directly under the head at 4.38.
void LampPost(SolidBuilder& b, Vec3 at) {
    b.Rod(at, at + Vec3(0, 4.5f, 0), 0.07f, kRoofGrey, 8);
    b.Bar(at + Vec3(0, 4.4f, 0), at + Vec3(0.7f, 4.5f, 0), {0.06f, 0.06f}, kRoofGrey);
    b.Block(at + Vec3(0.55f, 4.38f, -0.15f), at + Vec3(1.0f, 4.52f, 0.15f), kRoofGrey);
}

// Placed in the rest area's coordinates rather than its own, with the front wall at z = -3.5.
void Cafe(SolidBuilder& b) {
    b.Block({3, 0, -9.5f}, {11, 3.4f, -3.5f}, {0.93f, 0.86f, 0.7f});
    b.Block({2.98f, 0, -9.52f}, {11.02f, 0.45f, -3.48f}, {0.5f, 0.45f, 0.4f});
    b.Block({2.8f, 3.4f, -9.7f}, {11.2f, 3.65f, -3.3f}, {0.45f, 0.26f, 0.2f});
    b.Block({4.0f, 0, -3.5f}, {5.0f, 2.3f, -3.45f}, {0.4f, 0.25f, 0.15f});
    // Frames leave a border of 6 cm at the sides and 10 cm above and below the lit panes that
    // RestAreaLights puts at the same x values.
    for (float x : {5.6f, 7.4f, 9.2f}) b.Block({x - 0.06f, 0.85f, -3.5f}, {x + 1.46f, 2.45f, -3.46f}, kOffWhite);
    // Striped awning over the windows.
    for (int i = 0; i < 14; ++i) {
        // Fourteen strips of 0.4 run from 5.4 to 11.0, where the wall ends.
        const float x0 = 5.4f + 0.4f * float(i);
        // For an X prism the points are (z, y): the awning falls from 2.9 at the wall to 2.5 at
        // 1.3 m out and is 6 cm thick.
        b.Prism(Axis::X, {{-3.5f, 2.9f}, {-2.2f, 2.5f}, {-2.2f, 2.56f}, {-3.5f, 2.96f}}, x0, x0 + 0.4f,
                i % 2 == 0 ? Vec3(0.8f, 0.15f, 0.12f) : kOffWhite);
    }
    b.Block({3.8f, 2.95f, -3.46f}, {7.2f, 3.35f, -3.42f}, {0.2f, 0.12f, 0.08f});
}

// Ground layers are stacked by millimetres: grass at 0.02, tarmac at 0.035, bay lines at 0.037 and
// painted words from 0.04. Keep the steps when adding a layer, or surfaces in one plane will
// flicker.
void RestArea(SolidBuilder& b) {
    b.Block({-12, 0, -10}, {12, 0.02f, 10}, {0.36f, 0.55f, 0.27f});
    b.Block({-12, 0.02f, -4}, {1, 0.035f, 10}, {0.3f, 0.3f, 0.32f});
    for (float x : {-11.8f, -7.6f, -3.4f, 0.8f}) b.parts().Quad({x, 0.037f, 3.0f}, {0.12f, 13.0f});
    b.parts().Quad({-5.5f, 0.037f, -3.5f}, {12.7f, 0.12f});
    b.Block({1.0f, 0.02f, -4}, {3.0f, 0.04f, 2}, Vec3(0.72f));
    b.Block({2.5f, 0.02f, -3.5f}, {6.0f, 0.04f, -2.0f}, Vec3(0.72f));
    b.Block({1.2f, 0, 2.5f}, {2.0f, 0.9f, 10}, {0.16f, 0.36f, 0.15f});
    Cafe(b);
    for (Vec3 at : {Vec3(5.0f, 0, 1.0f), Vec3(8.5f, 0, 1.0f), Vec3(6.8f, 0, 5.0f)}) PicnicTable(b, at);
    Bench(b, {-4.0f, 0.02f, -7.0f}, 1.8f, true);
    Bench(b, {-9.0f, 0.02f, -7.0f}, 1.8f, true);
    // The first pair is spelt out because it fixes the element type for the braced ones after it.
    for (auto [at, h] : {std::pair{Vec3(2.5f, 0, -8.5f), 4.5f}, {Vec3(11.0f, 0, 0.0f), 5.0f}, {Vec3(11.0f, 0, 7.5f), 4.2f},
                         {Vec3(-11.0f, 0, -8.0f), 5.2f}, {Vec3(-6.5f, 0, -8.8f), 3.8f}}) {
        Tree(b, at, h);
    }
    // RestAreaLights repeats both post positions; move them together or the glow is left hanging
    // in the air.
    LampPost(b, {1.5f, 0, -4.3f});
    LampPost(b, {-6.0f, 0, -4.6f});
    Bin(b, {-1.0f, 0, -6.5f});
    Bin(b, {10.0f, 0, -2.5f});
    // Set by hand instead of through Letters, whose 0.02 thickness is too much for paint. -9.7 and
    // -5.5 are the middles of the first two bays, halfway between -11.8 and -7.6, and between -7.6
    // and -3.4.
    b.SetPlacement(glm::translate(Mat4(1.0f), {-9.7f, 0.04f, 7.0f}) * kOnGround);
    b.Lettering("BUS", {0, 0, 0}, 0.25f, 0.004f, kWhite);
    b.SetPlacement(glm::translate(Mat4(1.0f), {-5.5f, 0.04f, 7.0f}) * kOnGround);
    b.Lettering("BUS", {0, 0, 0}, 0.25f, 0.004f, kWhite);
    b.SetPlacement(Mat4(1.0f));
}

void RestAreaLights(SolidBuilder& b) {
    // The pane's front is 5 mm ahead of the frame's at -3.46, so the frame doesn't cover it.
    for (float x : {5.6f, 7.4f, 9.2f}) b.Block({x, 0.95f, -3.47f}, {x + 1.4f, 2.35f, -3.455f}, kLitWindow);
    Letters(b, "CAFE", {5.5f, 3.15f, -3.42f}, kFacePlusZ, 0.06f, kLitWindow);
    for (Vec3 at : {Vec3(1.5f, 0, -4.3f), Vec3(-6.0f, 0, -4.6f)}) b.Block(at + Vec3(0.6f, 4.36f, -0.12f), at + Vec3(0.95f, 4.38f, 0.12f), kLamp);
}

using PartFn = void (*)(SolidBuilder&);
// `unit` is how many metres one unit of the finished mesh stands for.
struct Entry {
    const char* name;
    PartFn build;
    float unit;
};
// A solid mesh and its glass or lights must have the same unit, or they won't line up when drawn
// with one transform.
const Entry kEntries[] = {
    {"stop_shelter", ShelterFrame, PropMeshes::kStopUnitMetres},
    {"stop_shelter_glass", ShelterGlass, PropMeshes::kStopUnitMetres},
    {"stop_shelter_lights", ShelterLights, PropMeshes::kStopUnitMetres},
    {"stop_sign", StopSign, PropMeshes::kStopUnitMetres},
    {"fuel_station", FuelStation, PropMeshes::kBayUnitMetres},
    {"fuel_station_lights", FuelStationLights, PropMeshes::kBayUnitMetres},
    {"garage", Garage, PropMeshes::kBayUnitMetres},
    {"garage_lights", GarageLights, PropMeshes::kBayUnitMetres},
    {"wash_bay", WashBay, PropMeshes::kBayUnitMetres},
    {"wash_bay_lights", WashBayLights, PropMeshes::kBayUnitMetres},
    {"rest_area", RestArea, PropMeshes::kBayUnitMetres},
    {"rest_area_lights", RestAreaLights, PropMeshes::kBayUnitMetres},
};
}  // namespace

std::optional<MeshData> PropMeshes::Build(std::string_view name) {
    // Handled before the table because it is made in unit size and must not be divided by a unit.
    if (name == "wash_brush") return WashBrush();
    for (const Entry& e : kEntries) {
        if (name != e.name) continue;
        SolidBuilder b;
        e.build(b);
        // Scaling comes last, so part functions can keep to plain metres.
        return SolidBuilder::Scaled(b.Build(), 1.0f / e.unit);
    }
    return std::nullopt;
}

// The scale that brings a mesh from Build back to real size. "wash_brush" isn't in the table and
// gets 1, which is right for it; an unknown name also gets 1, so this can't be used to test
// whether a name exists.
float PropMeshes::UnitMetres(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (name == e.name) return e.unit;
    }
    return 1.0f;
}

const std::vector<std::string>& PropMeshes::Names() {
    static const std::vector<std::string> names = [] {
        // The brush is added by hand since it has no row; another mesh built outside kEntries
        // would need the same.
        std::vector<std::string> all{"wash_brush"};
        for (const Entry& e : kEntries) all.push_back(e.name);
        return all;
    }();
    return names;
}

}  // namespace busline
