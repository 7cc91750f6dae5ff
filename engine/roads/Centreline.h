#pragma once
#include <vector>

#include "core/Math.h"

namespace busline {

// A road's middle line, resampled at even spacing along its length.
class Centreline {
public:
    static constexpr float kDefaultStep = 4.0f;  // wheels like triangles of this size

    static Centreline Straight(const Vec3& a, const Vec3& b, float step = kDefaultStep);
    // Bezier through the control points from a to b.
    static Centreline Bezier(const Vec3& a, const std::vector<Vec3>& control, const Vec3& b, float step = kDefaultStep);
    // Minor circular arc from a to b; positive radius bends right.
    static Centreline Arc(const Vec3& a, const Vec3& b, float radius, float step = kDefaultStep);
    // Resamples any polyline.
    static Centreline FromPolyline(const std::vector<Vec3>& dense, float step = kDefaultStep);

    float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
    const std::vector<Vec3>& points() const { return points_; }
    const std::vector<float>& distances() const { return distances_; }

    Vec3 PointAt(float s) const;
    Vec3 TangentAt(float s) const;  // unit, horizontal
    Vec3 RightAt(float s) const;    // unit, horizontal, right of the tangent
    // Samples between s0 and s1 (both ends included), shifted `offset` to the right.
    std::vector<Vec3> Offset(float s0, float s1, float offset) const;
    // The point `offset` to the right at s, turned with the neighbouring segments.
    Vec3 OffsetPoint(float s, float offset) const;
    // s0, every sample between where the line turns, and s1: the fewest
    // stations that still follow it (long runs on straights).
    std::vector<float> Bends(float s0, float s1) const;

    static Vec3 RightOf(const Vec3& direction);

private:
    std::size_t SegmentAt(float s) const;

    std::vector<Vec3> points_;
    std::vector<float> distances_;
};

}  // namespace busline
