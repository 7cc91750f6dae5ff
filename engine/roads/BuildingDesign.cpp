/*
 * Turns a plot's size and index into one or two building designs. ForPlot settles one kind for the
 * whole plot, splits the frontage if it is wide enough, then has each unit's floors, colours and
 * seed filled in from a salt of its own. The varied choices come from StableNoise, keyed by the
 * index or salt and a fixed second number, so nothing is remembered between plots.
 */
#include "roads/BuildingDesign.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "roads/StableNoise.h"

namespace busline {
namespace {

// Palettes keep clear of the buses' yellow (green above 0.6 red with red
// above 1.8 blue), so a picture's bus is still easy to find.
const Vec3 kHomeWalls[] = {{0.88f, 0.84f, 0.76f}, {0.78f, 0.78f, 0.76f}, {0.66f, 0.74f, 0.82f}, {0.60f, 0.33f, 0.27f},
                           {0.64f, 0.71f, 0.62f}, {0.92f, 0.91f, 0.88f}, {0.86f, 0.62f, 0.54f}, {0.82f, 0.75f, 0.62f}};
const Vec3 kGlassWalls[] = {{0.30f, 0.42f, 0.52f}, {0.26f, 0.44f, 0.46f}, {0.22f, 0.26f, 0.32f}, {0.45f, 0.52f, 0.58f}};
const Vec3 kOfficeTrims[] = {{0.80f, 0.82f, 0.85f}, {0.50f, 0.52f, 0.55f}, {0.26f, 0.27f, 0.29f}};
const Vec3 kLightTrims[] = {{0.93f, 0.93f, 0.91f}, {0.36f, 0.37f, 0.39f}, {0.72f, 0.70f, 0.66f}};
const Vec3 kAccents[] = {{0.78f, 0.18f, 0.16f}, {0.16f, 0.52f, 0.30f}, {0.18f, 0.36f, 0.72f},
                         {0.48f, 0.26f, 0.60f}, {0.10f, 0.55f, 0.58f}, {0.90f, 0.42f, 0.16f}};
const Vec3 kFlatRoofs[] = {{0.36f, 0.36f, 0.38f}, {0.45f, 0.44f, 0.42f}};
const Vec3 kTiledRoofs[] = {{0.62f, 0.30f, 0.22f}, {0.30f, 0.32f, 0.36f}, {0.42f, 0.30f, 0.25f}};

template <class T, std::size_t N>
const T& Choose(const T (&options)[N], int a, int b) {
    return options[StableNoise::Pick(static_cast<int>(N), a, b)];
}

BuildingKind KindFor(float height, int index) {
    // One roll serves whichever height band applies: at height 15 a roll of 0.6 misses the
    // apartments' 0.5, falls under 0.7 and gives an office.
    const float roll = StableNoise::Unit(index, 1);
    if (height >= 20.0f) return roll < 0.6f ? BuildingKind::Office : BuildingKind::Apartment;
    if (height >= 12.0f) return roll < 0.5f ? BuildingKind::Apartment : roll < 0.7f ? BuildingKind::Office : BuildingKind::Shop;
    return roll < 0.45f ? BuildingKind::Shop : BuildingKind::House;
}

void Shape(BuildingDesign& d, float height, int salt) {
    const int wobble = StableNoise::Pick(3, salt, 2) - 1;  // a floor lower, the same or higher
    switch (d.kind) {
        case BuildingKind::Apartment:
            d.floorHeight = d.groundFloor = 3.0f;
            d.floors = std::max(3, static_cast<int>(std::lround(height / 3.0f)) + wobble);
            d.wall = Choose(kHomeWalls, salt, 3);
            d.trim = Choose(kLightTrims, salt, 4);
            d.roof = Choose(kFlatRoofs, salt, 5);
            break;
        case BuildingKind::Office:
            d.floorHeight = d.groundFloor = 3.6f;
            // The minimum is applied after the wobble: height 12 rounds to 3 floors, and a wobble
            // of -1 would otherwise leave 2.
            d.floors = std::max(3, static_cast<int>(std::lround(height / 3.6f)) + wobble);
            d.wall = Choose(kGlassWalls, salt, 3);
            d.trim = Choose(kOfficeTrims, salt, 4);
            d.roof = Choose(kFlatRoofs, salt, 5);
            break;
        case BuildingKind::Shop:
            d.groundFloor = 4.2f;
            d.floorHeight = 3.0f;
            // The taller ground floor comes off first: height 12 leaves 7.8, which rounds to 3
            // upper floors, so 3 to 5 in all with the wobble. A low plot's negative count becomes
            // a single storey.
            d.floors = 1 + std::max(0, static_cast<int>(std::lround((height - 4.2f) / 3.0f)) + wobble);
            d.wall = Choose(kHomeWalls, salt, 3);
            d.trim = Choose(kLightTrims, salt, 4);
            d.roof = Choose(kFlatRoofs, salt, 5);
            break;
        case BuildingKind::House:
            d.floorHeight = d.groundFloor = 2.8f;
            d.floors = height >= 7.0f || StableNoise::Unit(salt, 6) < 0.5f ? 2 : 1;
            d.wall = Choose(kHomeWalls, salt, 3);
            d.trim = Choose(kLightTrims, salt, 4);
            d.roof = Choose(kTiledRoofs, salt, 5);
            break;
    }
    d.accent = Choose(kAccents, salt, 7);
    d.seed = StableNoise::Hash(salt, 8);
}

}  // namespace

std::vector<BuildingDesign> BuildingDesign::ForPlot(const MapPlot& plot, int plotIndex) {
    const BuildingKind kind = KindFor(plot.height, plotIndex);
    const bool pair = (kind == BuildingKind::Shop || kind == BuildingKind::House) && plot.width >= 22.0f;
    const float half = 0.5f * plot.width;
    // A pair splits the frontage off-centre, with a passage between houses.
    const float split = pair ? -half + plot.width * (0.42f + 0.16f * StableNoise::Unit(plotIndex, 9)) : half;
    // Half the gap comes off each house at the split; paired shops meet at the split line.
    const float gap = kind == BuildingKind::House ? 1.5f : 0.0f;
    std::vector<BuildingDesign> out;
    for (int unit = 0; unit < (pair ? 2 : 1); ++unit) {
        BuildingDesign d;
        d.kind = kind;
        d.x0 = unit == 0 ? -half : split + 0.5f * gap;
        // A lone building has its split at the right edge, so no gap is taken off and it keeps the
        // full width.
        d.x1 = unit == 0 ? split - (pair ? 0.5f * gap : 0.0f) : half;
        // Houses sit back a little from their plot's rear; everything else fills it.
        d.depth = kind == BuildingKind::House ? std::min(plot.depth, 10.0f) : plot.depth;
        d.setback = plot.setback;
        // Doubling the index keeps salts apart: plot 7 uses 14 and 15, plot 8 starts at 16. Two
        // units of a pair therefore differ in colours and floors but share the kind drawn above.
        Shape(d, plot.height, plotIndex * 2 + unit);
        out.push_back(d);
    }
    return out;
}

}  // namespace busline
