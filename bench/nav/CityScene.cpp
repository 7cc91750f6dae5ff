#include "CityScene.h"

#include <algorithm>

namespace busline::bench {

namespace {

constexpr float kMapSize = 1000.0f;
constexpr float kRoadWidth = 8.0f;
constexpr float kPavementWidth = 3.0f;
constexpr float kKerbHeight = 0.15f;
constexpr float kRoadLines[] = {333.0f, 666.0f};

// True when [from, to] along a road runs into the band of a crossing road
// widened by `margin` on each side.
bool CrossesRoad(float from, float to, float margin) {
    for (const float line : kRoadLines) {
        if (to > line - kRoadWidth * 0.5f - margin && from < line + kRoadWidth * 0.5f + margin) return true;
    }
    return false;
}

// Adds everything along one road; `alongX` picks its direction.
void AddRoad(NavMeshInput& city, float line, bool alongX) {
    auto place = [&](float along, float across, float y) {
        return alongX ? Vec3(along, y, across) : Vec3(across, y, along);
    };
    auto size = [&](float along, float across) { return alongX ? Vec2(along, across) : Vec2(across, along); };
    const float halfRoad = kRoadWidth * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const float inner = line + side * halfRoad;
        const float outer = inner + side * kPavementWidth;
        const float low = std::min(inner, outer);
        // Pavement in 100 m runs; it carries on over the crossing roads as a raised crossing.
        for (float start = 0.0f; start < kMapSize; start += 100.0f) {
            city.AddWalkableRectangle(place(start, low, kKerbHeight), size(100.0f, kPavementWidth));
        }
        // Buildings behind the pavement, 20 m fronts with 5 m alleys.
        const float depth = 15.0f;
        for (float start = 2.0f; start + 20.0f < kMapSize; start += 25.0f) {
            if (CrossesRoad(start, start + 20.0f, kPavementWidth + depth)) continue;
            city.AddObstacleBox(place(start + 10.0f, outer + side * depth * 0.5f, 6.0f),
                                alongX ? Vec3(10.0f, 6.0f, depth * 0.5f) : Vec3(depth * 0.5f, 6.0f, 10.0f));
        }
        // Street furniture on the pavement.
        for (float at = 12.5f; at < kMapSize; at += 25.0f) {
            if (CrossesRoad(at, at, kPavementWidth + 1.0f)) continue;
            city.AddObstacleBox(place(at, inner + side * 2.0f, kKerbHeight + 0.6f), Vec3(0.4f, 0.6f, 0.4f));
        }
    }
}

}  // namespace

NavMeshInput City() {
    NavMeshInput city;
    for (const float line : kRoadLines) {
        AddRoad(city, line, true);
        AddRoad(city, line, false);
    }
    return city;
}

NavMeshInput Plaza() {
    NavMeshInput plaza;
    plaza.AddWalkableRectangle({-50.0f, 0.0f, -50.0f}, {100.0f, 100.0f});
    plaza.AddObstacleBox({-10.0f, 1.0f, -20.0f}, {30.0f, 1.0f, 0.25f});
    plaza.AddObstacleBox({10.0f, 1.0f, 20.0f}, {30.0f, 1.0f, 0.25f});
    for (int i = 0; i < 12; ++i) {
        const float x = -40.0f + 7.0f * static_cast<float>(i);
        const float z = (i % 3 - 1) * 10.0f;
        plaza.AddObstacleBox({x, 1.0f, z}, {1.0f + 0.2f * (i % 4), 1.0f, 1.5f}, 0.3f * static_cast<float>(i));
    }
    return plaza;
}

}  // namespace busline::bench
