/*
 * Builds 2D shapes as functions from a point to a signed distance. Primitives capture their
 * measurements by value and combinators take over whole shapes, so a drawing is a tree of closures
 * without shared state, walked anew for each point. Combining by min and max keeps the sign right,
 * but the value may then fall short of the true distance.
 */
#include "content/SdfShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace busline::sdf {
namespace {
// The position t along the segment is clamped to 0..1, so beyond an end the distance is to that
// end. A zero-length segment takes t = 0 and acts as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    const float a = glm::radians(degrees);
    return centre + radius * Vec2(std::cos(a), std::sin(a));
}
}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Box(Vec2 centre, Vec2 half, float corner) {
    // Capping r at the shorter half side keeps half - r from going negative. With half (0.3, 0.1)
    // and corner 0.2, r becomes 0.1 and the short ends are half circles.
    const float r = std::min({corner, half.x, half.y});
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Shape Capsule(Vec2 from, Vec2 to, float radius) {
    return [=](Vec2 p) { return SegmentDistance(p, from, to) - radius; };
}

Shape Polygon(std::vector<Vec2> corners) {
    return [corners = std::move(corners)](Vec2 p) {
        float nearest = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vec2 a = corners[i], b = corners[j];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Even-odd rule: count the edges a ray to the right crosses.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}

Shape Ring(Vec2 centre, float radius, float halfThickness) {
    return [=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfThickness; };
}

Shape Arc(Vec2 centre, float radius, float halfThickness, float fromDegrees, float toDegrees) {
    const float span = toDegrees - fromDegrees;
    const Vec2 a = OnCircle(centre, radius, fromDegrees), b = OnCircle(centre, radius, toDegrees);
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        // Angle past fromDegrees, wrapped to 0..360. For an arc from 350 to 380, a point at 10
        // degrees gives 380, then 20, which is within the span of 30. toDegrees must be the
        // larger, or just the two end dots remain.
        const float along = std::fmod(glm::degrees(std::atan2(d.y, d.x)) - fromDegrees + 720.0f, 360.0f);
        if (along <= span) return std::abs(glm::length(d) - radius) - halfThickness;
        return std::min(glm::length(p - a), glm::length(p - b)) - halfThickness;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Subtract(Shape from, Shape cut) {
    return [from = std::move(from), cut = std::move(cut)](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Outline(Shape shape, float halfThickness) {
    return [shape = std::move(shape), halfThickness](Vec2 p) { return std::abs(shape(p)) - halfThickness; };
}

Shape Inflate(Shape shape, float by) {
    return [shape = std::move(shape), by](Vec2 p) { return shape(p) - by; };
}

Shape Rotate(Shape shape, Vec2 pivot, float degreesCounterClockwise) {
    // The sample point is turned the opposite way, hence the minus sign, which makes the shape
    // appear turned counter-clockwise.
    const float a = glm::radians(-degreesCounterClockwise);
    const float c = std::cos(a), s = std::sin(a);
    return [shape = std::move(shape), pivot, c, s](Vec2 p) {
        const Vec2 d = p - pivot;
        return shape(pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c));
    };
}

Shape MirrorX(Shape shape) {
    // Mirrors about x = 0.5, the middle of the unit square.
    return [shape = std::move(shape)](Vec2 p) { return shape({1.0f - p.x, p.y}); };
}

}  // namespace busline::sdf
