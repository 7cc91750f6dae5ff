#pragma once
#include <vector>

#include "core/Math.h"

namespace busline {

// What one kind of bus is, in metres about its ground centre (+Z forward,
// +X the kerb side), and where its side's panels, panes and openings fall.
// The templates place wheels, doors, seats and lamps at these same places.
struct BusLayout {
    struct Arch {
        float z, radius, centerY;
        float depth;  // how far in from the side its liner reaches
        // Height of the arch's edge at z, the arch grown by `grow`.
        float Height(float grow, float at) const;
    };
    struct DoorGap {
        float side;  // +1 the kerb side (+X), -1 the driver's
        float z0, z1;
        float sill;  // the leaf's lower edge
    };
    struct Lamp {
        float x, width, height;  // mirrored about the centre line
    };
    struct LampRow {
        float y;
        Lamp main, indicator;  // head or brake lamp, then the indicator
    };
    // A convex strip of a side between two stations along Z: its lower edge
    // runs from lo0 to lo1, its upper edge is level.
    struct Column {
        float z0, z1, lo0, lo1, hi;
    };
    // A run of side windows between openings; the front one ends at the
    // slanted front pillar.
    struct GlassSpan {
        float z0, z1;
        bool front;
    };

    float halfWidth, front, rear;
    float skirt, floor, waist, windowTop, roofTop;
    float cornerCut, roofEdge, roofFrontCut;
    // The solid front below the windscreen: from noseStart to front, its top
    // falling from noseTopBack to noseTopFront (a bonnet when they differ).
    float noseStart, noseTopBack, noseTopFront;
    Vec2 screenBottom, screenTop;  // (z, y) of the windscreen's centre line
    // The solid rear below the rear window.
    float tailEnd, tailTop;
    float pillarPitch;
    float doorObjectY;
    std::vector<Arch> arches;
    std::vector<DoorGap> doors;
    std::vector<float> seatX, seatZ, spareRows;  // spare rows: seats no passenger is given
    float cushionTop;
    Vec3 driverSeat;  // x, cushion top, z
    Vec3 steering;
    float dashTop;
    LampRow frontLamps, rearLamps;
    Vec3 roofUnit;  // z from, z to, height; zero height for none
    Vec3 seatFabric;
    bool coach;  // tall seats, racks, luggage hatches, side band
    bool earMirrors;
    const char* route;
    const char* routeNumber;

    static const BusLayout& CityBus();
    static const BusLayout& Coach();
    static const BusLayout& Minibus();

    const Arch* ArchAt(float z, float grow) const;
    const DoorGap* DoorAt(float side, float z) const;
    float MaxArchDepth() const;
    // Corner posts are square in plan, wide enough to hold the corner's rounding.
    float Post() const;
    // The windscreen's z at height y.
    float ScreenZ(float y) const;
    // The x span of a part on one side, from `inner` to `outer` metres in from it.
    Vec2 SideX(float side, float inner, float outer) const;
    // The side between `bottom` and `top` in strips: it rises over the wheel
    // arches (grown by `grow`) and, with `cutDoors`, stops under the door sills.
    std::vector<Column> SideColumns(float side, Vec2 zRange, float bottom, float top, float grow, bool cutDoors) const;
    std::vector<GlassSpan> GlassSpans(float side) const;
    // A corner post's plan outline (x, z) at the end zEnd, reaching back
    // toward -sz, its outer corner on side sx rounded.
    std::vector<Vec2> CornerOutline(float sx, float zEnd, float sz) const;
};

}  // namespace busline
