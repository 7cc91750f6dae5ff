/*
 * Draws the named HUD icons as sprites, each from a small function that issues layered fills and
 * cuts on an IconCanvas. Draw finds the painter in a static table, runs it on a fresh canvas of
 * the requested size and returns the finished pixels. Coordinates are in the unit square with y
 * upwards, so the painters never deal in pixels. Within a painter the order of calls matters: a
 * later fill covers earlier ones, and a cut clears whatever has been painted so far.
 */
#include "content/IconPixels.h"

#include <cmath>
#include <functional>
#include <utility>

#include "content/IconCanvas.h"

namespace busline {
namespace {
using namespace sdf;

// Centre of the unit square, and the pivot for the rotated icons.
constexpr Vec2 kMid{0.5f, 0.5f};
constexpr float kGroove = 0.62f;  // the shade of ridges and inner lines
// A dark rim under the pictures drawn straight over the road, so they read on light ground too.
constexpr Color kRimShade{0.08f, 0.1f, 0.14f, 0.7f};

void Fuel(IconCanvas& c) {
    // The window is cut before the hose is filled, so the cut touches nothing but the pump. The
    // hose starts at x = 0.58, just inside the body's right edge at 0.38 + 0.21 = 0.59, which
    // leaves no gap.
    c.Fill(Box({0.38f, 0.47f}, {0.21f, 0.35f}, 0.06f))
        .Fill(Box({0.38f, 0.10f}, {0.28f, 0.045f}, 0.02f))
        .Cut(Box({0.38f, 0.62f}, {0.12f, 0.10f}, 0.03f))
        // The hose leaves the side, climbs to the nozzle resting on top.
        .Fill(Capsule({0.58f, 0.40f}, {0.76f, 0.40f}, 0.04f))
        .Fill(Capsule({0.76f, 0.40f}, {0.80f, 0.72f}, 0.04f))
        .Fill(Capsule({0.80f, 0.72f}, {0.68f, 0.84f}, 0.045f));
}

void Wrench(IconCanvas& c) {
    Shape tool = Union(Capsule({0.5f, 0.16f}, {0.5f, 0.62f}, 0.085f), Circle({0.5f, 0.72f}, 0.21f));
    // The jaw slot reaches from y = 0.73 to 1.07, past the head's top at 0.93, so it opens
    // outwards. Slot and hole are subtracted from the shape rather than cut from the canvas, so
    // they turn with the tool.
    tool = Subtract(tool, Box({0.5f, 0.90f}, {0.085f, 0.17f}, 0.02f));
    tool = Subtract(tool, Circle({0.5f, 0.18f}, 0.035f));
    c.Fill(Rotate(tool, kMid, -45.0f));
}

void Wash(IconCanvas& c) {
    // A drop made of a circle and a triangle. The triangle's base lies 0.1 above the circle's
    // centre, where the circle is about 0.229 wide to each side; the base corners at 0.225 fall
    // just within it, so the outline has no step.
    c.Fill(Circle({0.5f, 0.36f}, 0.25f))
        .Fill(Polygon({{0.5f, 0.92f}, {0.275f, 0.46f}, {0.725f, 0.46f}}))
        .Cut(Arc({0.5f, 0.36f}, 0.15f, 0.035f, 200.0f, 260.0f));
}

// A cup with steam: the rest area's break.
void Rest(IconCanvas& c) {
    // The handle's ring is centred at x = 0.71, beyond the cup's right edge at 0.68. Its left part
    // vanishes into the cup because both are the same white.
    c.Fill(Box({0.44f, 0.36f}, {0.24f, 0.2f}, 0.05f))
        .Fill(Ring({0.71f, 0.38f}, 0.1f, 0.04f))
        .Fill(Box({0.44f, 0.1f}, {0.33f, 0.035f}, 0.02f))
        .Fill(Capsule({0.36f, 0.66f}, {0.36f, 0.86f}, 0.032f))
        .Fill(Capsule({0.52f, 0.66f}, {0.52f, 0.86f}, 0.032f));
}

void Face(IconCanvas& c, const Color& skin, const Shape& mouth) {
    const Color ink{0.12f, 0.16f, 0.22f, 1.0f};
    // The darker disc goes down first; the skin disc on top is 0.04 smaller in radius and leaves
    // it showing as a border. The mouth comes from the caller and is the part of the drawing,
    // besides the skin colour, that differs between moods.
    c.Fill(Circle(kMid, 0.47f), Color{skin.r * 0.7f, skin.g * 0.7f, skin.b * 0.7f, 1.0f})
        .Fill(Circle(kMid, 0.43f), skin)
        .Fill(Box({0.35f, 0.61f}, {0.055f, 0.085f}, 0.055f), ink)
        .Fill(Box({0.65f, 0.61f}, {0.055f, 0.085f}, 0.055f), ink)
        .Fill(mouth, ink);
}

void Key(IconCanvas& c) {
    Shape key = Union(Circle({0.27f, 0.5f}, 0.2f), Box({0.62f, 0.5f}, {0.27f, 0.06f}, 0.02f));
    key = Union(key, Box({0.80f, 0.39f}, {0.04f, 0.08f}, 0.015f));
    key = Union(key, Box({0.68f, 0.40f}, {0.035f, 0.065f}, 0.015f));
    // The hole is subtracted after the last union, since a later union could fill it again.
    // Everything is then turned as one shape.
    c.Fill(Rotate(Subtract(key, Circle({0.23f, 0.5f}, 0.075f)), kMid, 30.0f));
}

void Headlight(IconCanvas& c) {
    // The slab spans x = 0.48 to 0.64. Intersecting the circle with a box that starts at its
    // centre, x = 0.62, keeps the right half, and the 0.02 overlap joins the two.
    const Shape lamp = Union(Box({0.56f, 0.5f}, {0.08f, 0.29f}), Intersect(Circle({0.62f, 0.5f}, 0.29f), Box({0.78f, 0.5f}, {0.16f, 0.3f})));
    c.Fill(lamp);
    // The beams are paired about the middle: 0.27 with 0.73, and 0.42 with 0.58.
    for (float y : {0.27f, 0.42f, 0.58f, 0.73f}) c.Fill(Capsule({0.08f, y}, {0.36f, y}, 0.04f));
}

Shape LeftArrowHead() {
    // Returned as a shape, not painted, so the right indicator can mirror it. Head and shaft
    // overlap from x = 0.44 to 0.46.
    return Inflate(Union(Polygon({{0.10f, 0.5f}, {0.46f, 0.84f}, {0.46f, 0.16f}}), Box({0.66f, 0.5f}, {0.22f, 0.13f})), 0.02f);
}

void Hazard(IconCanvas& c) {
    const Shape outer = Polygon({{0.5f, 0.90f}, {0.06f, 0.13f}, {0.94f, 0.13f}});
    const Shape inner = Polygon({{0.5f, 0.66f}, {0.30f, 0.29f}, {0.70f, 0.29f}});
    c.Fill(Inflate(Outline(outer, 0.055f), 0.005f)).Fill(Outline(inner, 0.045f));
}

void Camera(IconCanvas& c) {
    // The lens hole of radius 0.19 is cut before the 0.12 disc is filled, leaving a clear ring
    // 0.07 wide. In the other order the cut would erase the disc.
    c.Fill(Box({0.5f, 0.44f}, {0.42f, 0.28f}, 0.08f))
        .Fill(Box({0.38f, 0.74f}, {0.13f, 0.07f}, 0.03f))
        .Cut(Circle({0.5f, 0.44f}, 0.19f))
        .Fill(Circle({0.5f, 0.44f}, 0.12f))
        .Cut(Circle({0.79f, 0.62f}, 0.04f));
}

void Reset(IconCanvas& c) {
    constexpr float r = 0.31f, end = 70.0f;
    // Angles are degrees, anticlockwise from +X. Running from 70 to 380 covers 310 degrees and
    // leaves a gap from 20 to 70 for the arrowhead.
    c.Fill(Arc(kMid, r, 0.075f, end, 380.0f));
    const float a = glm::radians(end);
    const Vec2 at = kMid + r * Vec2(std::cos(a), std::sin(a));
    const Vec2 along{std::sin(a), -std::cos(a)};  // clockwise, into the gap
    const Vec2 out{std::cos(a), std::sin(a)};
    // The tip lies 0.20 ahead of the arc's end and the base 0.03 behind it, so the head overlaps
    // the stroke. At 70 degrees the end is near (0.61, 0.79) and the tip near (0.79, 0.72).
    c.Fill(Inflate(Polygon({at + along * 0.20f, at - along * 0.03f + out * 0.17f, at - along * 0.03f - out * 0.17f}), 0.01f));
}

void Door(IconCanvas& c) {
    c.Fill(Outline(Box(kMid, {0.33f, 0.43f}, 0.05f), 0.04f));
    for (float x : {0.355f, 0.645f}) {
        // The leaves are 0.24 wide about their centres, so they meet the middle with a 0.05 gap,
        // from x = 0.475 to 0.525. A window cut lies within its own leaf and leaves the frame
        // alone.
        c.Fill(Box({x, 0.5f}, {0.12f, 0.37f}, 0.02f)).Cut(Box({x, 0.64f}, {0.07f, 0.17f}, 0.025f));
    }
}

void Coin(IconCanvas& c) {
    // The sign's upper arc ends at 270 degrees, its lowest point at y = 0.49; the lower one ends
    // at 450, which is 90, its highest point at y = 0.51. Their strokes merge there into an S.
    c.Fill(Circle(kMid, 0.47f)).Fill(Ring(kMid, 0.37f, 0.03f), kGroove);
    // The sign: two half rounds and the stroke through them.
    c.Fill(Arc({0.5f, 0.585f}, 0.095f, 0.035f, 15.0f, 270.0f), kGroove)
        .Fill(Arc({0.5f, 0.415f}, 0.095f, 0.035f, 195.0f, 450.0f), kGroove)
        .Fill(Capsule({0.5f, 0.25f}, {0.5f, 0.75f}, 0.028f), kGroove);
}

// A cut gem: a flat table, a crown and the point below, with its facets.
void Diamond(IconCanvas& c) {
    // The facet lines stop short of the outline, at y = 0.12 above the point at 0.08 and at 0.84
    // below the table at 0.86.
    c.Fill(Polygon({{0.08f, 0.62f}, {0.28f, 0.86f}, {0.72f, 0.86f}, {0.92f, 0.62f}, {0.5f, 0.08f}}))
        .Fill(Capsule({0.1f, 0.62f}, {0.9f, 0.62f}, 0.018f), kGroove)
        .Fill(Capsule({0.36f, 0.62f}, {0.5f, 0.12f}, 0.016f), kGroove)
        .Fill(Capsule({0.64f, 0.62f}, {0.5f, 0.12f}, 0.016f), kGroove)
        .Fill(Capsule({0.36f, 0.62f}, {0.44f, 0.84f}, 0.016f), kGroove)
        .Fill(Capsule({0.64f, 0.62f}, {0.56f, 0.84f}, 0.016f), kGroove);
}

// A wrapped box with a bow.
void Gift(IconCanvas& c) {
    // The ribbon is filled after box and lid, as it crosses both, from y = 0.08 to 0.76.
    c.Fill(Box({0.5f, 0.36f}, {0.36f, 0.28f}, 0.03f))
        .Fill(Box({0.5f, 0.68f}, {0.42f, 0.07f}, 0.03f))
        .Fill(Box({0.5f, 0.42f}, {0.06f, 0.34f}), kGroove)
        .Fill(Ring({0.38f, 0.83f}, 0.09f, 0.035f))
        .Fill(Ring({0.62f, 0.83f}, 0.09f, 0.035f));
}

Shape StarShape(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting straight up. Even ones use the outer radius and
        // odd ones the inner, so the first is a tip directly above the centre.
        const float a = glm::radians(90.0f + 36.0f * float(i));
        corners.push_back(centre + (i % 2 == 0 ? outer : inner) * Vec2(std::cos(a), std::sin(a)));
    }
    return Polygon(std::move(corners));
}

// The centre is below 0.5 because a star reaches further up than down: 0.44 to the top tip, but
// about 0.36 to the lower pair.
void Star(IconCanvas& c) { c.Fill(Inflate(StarShape({0.5f, 0.47f}, 0.44f, 0.19f), 0.025f)); }

void Pause(IconCanvas& c) { c.Fill(Box({0.33f, 0.5f}, {0.1f, 0.33f}, 0.05f)).Fill(Box({0.67f, 0.5f}, {0.1f, 0.33f}, 0.05f)); }

void SteeringWheel(IconCanvas& c) {
    // The dark ring is the wider one and goes underneath, so it shows along the light ring's
    // edges. The grips come last because they repaint part of that ring in a slightly darker
    // shade.
    c.Fill(Ring(kMid, 0.40f, 0.105f), kRimShade)
        .Fill(Ring(kMid, 0.40f, 0.075f))
        .Fill(Capsule({0.5f, 0.46f}, {0.13f, 0.52f}, 0.06f))
        .Fill(Capsule({0.5f, 0.46f}, {0.87f, 0.52f}, 0.06f))
        .Fill(Capsule({0.5f, 0.44f}, {0.5f, 0.12f}, 0.065f))
        .Fill(Circle({0.5f, 0.47f}, 0.13f))
        .Fill(Circle({0.5f, 0.47f}, 0.065f), kGroove)
        // Grips where the hands go.
        .Fill(Arc(kMid, 0.40f, 0.075f, 150.0f, 210.0f), 0.85f)
        .Fill(Arc(kMid, 0.40f, 0.075f, -30.0f, 30.0f), 0.85f);
}

void Pedal(IconCanvas& c, Vec2 half, int ridges) {
    c.Fill(Box(kMid, half + Vec2(0.035f), 0.12f), kRimShade).Fill(Box(kMid, half, 0.09f));
    // Ridges keep 0.08 clear at top and bottom and share the rest evenly. The accelerator, with a
    // half height of 0.45 and 7 ridges, gets a step of 0.74 / 6, about 0.123, from y = 0.13 to
    // 0.87. At least two ridges are needed, as the divisor is their number less one; half.x has to
    // exceed 0.08.
    const float step = (half.y * 2.0f - 0.16f) / float(ridges - 1);
    for (int i = 0; i < ridges; ++i) {
        c.Fill(Box({0.5f, 0.5f - half.y + 0.08f + step * float(i)}, {half.x - 0.08f, 0.022f}, 0.02f), kGroove);
    }
}

// Both strokes end at (0.30, 0.5), which makes the elbow.
Shape LeftChevron() { return Union(Capsule({0.64f, 0.84f}, {0.30f, 0.5f}, 0.10f), Capsule({0.30f, 0.5f}, {0.64f, 0.16f}, 0.10f)); }

void Tilt(IconCanvas& c) {
    c.Fill(Outline(Box(kMid, {0.42f, 0.25f}, 0.07f), 0.045f)).Fill(Circle({0.83f, 0.5f}, 0.035f)).Fill(Box({0.45f, 0.5f}, {0.22f, 0.13f}, 0.02f), kGroove);
}

void BusArrow(IconCanvas& c) {
    const Shape arrow = Polygon({{0.5f, 0.93f}, {0.86f, 0.10f}, {0.5f, 0.30f}, {0.14f, 0.10f}});
    // The inflated copy lies underneath and leaves a dark edge. It is opaque, unlike kRimShade.
    c.Fill(Inflate(arrow, 0.04f), Color{0.08f, 0.1f, 0.14f, 1.0f}).Fill(arrow);
}

void Person(IconCanvas& c) {
    // The second box starts at y = 0.15 where the first starts at 0.11, so it trims the rounded
    // bottom of the body flat.
    c.Fill(Circle({0.5f, 0.76f}, 0.14f)).Fill(Intersect(Box({0.5f, 0.37f}, {0.24f, 0.26f}, 0.17f), Box({0.5f, 0.39f}, {0.3f, 0.24f})));
}

void Flag(IconCanvas& c) {
    c.Fill(Box({0.27f, 0.5f}, {0.04f, 0.42f}, 0.03f));
    // Chequered cloth: light and grooved squares.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The steps are twice the squares' half sizes, 0.135 by 0.12, so neighbours touch
            // without overlap. The first column starts at x = 0.3125, next to the pole's edge at
            // 0.31.
            const Vec2 centre{0.38f + 0.135f * float(col), 0.52f + 0.12f * float(row)};
            c.Fill(Box(centre, {0.0675f, 0.06f}), (row + col) % 2 == 0 ? 1.0f : 0.45f);
        }
    }
}

void Clock(IconCanvas& c) {
    c.Fill(Ring({0.5f, 0.46f}, 0.37f, 0.065f))
        .Fill(Capsule({0.5f, 0.46f}, {0.5f, 0.68f}, 0.045f))
        .Fill(Capsule({0.5f, 0.46f}, {0.66f, 0.40f}, 0.045f))
        .Fill(Box({0.5f, 0.92f}, {0.09f, 0.045f}, 0.02f));
}

void StickBase(IconCanvas& c) {
    // Explicit colours are used because a fill by shade is opaque. Where the ring covers the disc,
    // alpha builds up to 0.8 + 0.45 * 0.2 = 0.89.
    c.Fill(Circle(kMid, 0.48f), Color{0.1f, 0.13f, 0.18f, 0.45f}).Fill(Ring(kMid, 0.46f, 0.018f), Color{1, 1, 1, 0.8f});
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        c.Fill(Rotate(Polygon({{0.5f, 0.92f}, {0.44f, 0.84f}, {0.56f, 0.84f}}), kMid, turn), Color{1, 1, 1, 0.7f});
    }
}

using Painter = std::function<void(IconCanvas&)>;

const std::pair<std::string_view, Painter>* Find(std::string_view name) {
    // Static, so the captureless lambdas in the table below can use them.
    static const Color kHappy{0.36f, 0.83f, 0.42f, 1.0f}, kNeutral{1.0f, 0.8f, 0.2f, 1.0f}, kSad{1.0f, 0.38f, 0.3f, 1.0f};
    static const std::pair<std::string_view, Painter> kIcons[] = {
        {"builtin:fuel", Fuel},
        {"builtin:wrench", Wrench},
        {"builtin:wash", Wash},
        {"builtin:rest", Rest},
        {"builtin:mood-happy", [](IconCanvas& c) { Face(c, kHappy, Arc({0.5f, 0.47f}, 0.21f, 0.045f, 205.0f, 335.0f)); }},
        {"builtin:mood-neutral", [](IconCanvas& c) { Face(c, kNeutral, Capsule({0.35f, 0.31f}, {0.65f, 0.31f}, 0.045f)); }},
        {"builtin:mood-sad", [](IconCanvas& c) { Face(c, kSad, Arc({0.5f, 0.12f}, 0.23f, 0.045f, 48.0f, 132.0f)); }},
        {"builtin:key", Key},
        {"builtin:headlight", Headlight},
        {"builtin:indicator-left", [](IconCanvas& c) { c.Fill(LeftArrowHead()); }},
        {"builtin:indicator-right", [](IconCanvas& c) { c.Fill(MirrorX(LeftArrowHead())); }},
        {"builtin:hazard", Hazard},
        {"builtin:camera", Camera},
        {"builtin:reset", Reset},
        {"builtin:door", Door},
        {"builtin:coin", Coin},
        {"builtin:star", Star},
        {"builtin:diamond", Diamond},
        {"builtin:gift", Gift},
        {"builtin:pause", Pause},
        {"builtin:steering-wheel", SteeringWheel},
        {"builtin:pedal-accelerator", [](IconCanvas& c) { Pedal(c, {0.2f, 0.45f}, 7); }},
        {"builtin:pedal-brake", [](IconCanvas& c) { Pedal(c, {0.4f, 0.32f}, 5); }},
        {"builtin:arrow-left", [](IconCanvas& c) { c.Fill(LeftChevron()); }},
        {"builtin:arrow-right", [](IconCanvas& c) { c.Fill(MirrorX(LeftChevron())); }},
        {"builtin:tilt", Tilt},
        {"builtin:bus-arrow", BusArrow},
        {"builtin:pickup", Person},
        {"builtin:dropoff", Flag},
        {"builtin:clock", Clock},
        {"builtin:stick-base", StickBase},
    };
    for (const auto& icon : kIcons) {
        if (icon.first == name) return &icon;
    }
    return nullptr;
}
}  // namespace

std::optional<Pixels> IconPixels::Draw(std::string_view name, int size) {
    const auto* icon = Find(name);
    if (!icon) return std::nullopt;
    // A size below one still gives a sprite, since the canvas raises it to one pixel.
    IconCanvas canvas(size);
    icon->second(canvas);
    return canvas.Finish();
}

}  // namespace busline
