/*
 * Turns a straight, a Bezier or a circular arc into one polyline of near-even steps and answers
 * questions about it by the distance s along the line. The shape builders hand their points to
 * FromPolyline, which fills points_ and distances_, two arrays that share an index. Queries find
 * their segment through SegmentAt, and offsets and bends build on those.
 */
#include "roads/Centreline.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {

constexpr int kDenseSamples = 256;

Vec3 Horizontal(const Vec3& v) {
    const Vec3 flat{v.x, 0.0f, v.z};
    const float len = glm::length(flat);
    // A vertical or zero vector has no heading, so it yields kForward instead of a division by
    // zero.
    return len > 1e-6f ? flat / len : kForward;
}

Vec3 DeCasteljau(std::vector<Vec3> p, float t) {
    for (std::size_t n = p.size(); n > 1; --n)
        for (std::size_t i = 0; i + 1 < n; ++i) p[i] = glm::mix(p[i], p[i + 1], t);
    return p.front();
}

}  // namespace

Vec3 Centreline::RightOf(const Vec3& direction) { return glm::cross(kUp, Horizontal(direction)); }

Centreline Centreline::Straight(const Vec3& a, const Vec3& b, float step) { return FromPolyline({a, b}, step); }

Centreline Centreline::Bezier(const Vec3& a, const std::vector<Vec3>& control, const Vec3& b, float step) {
    std::vector<Vec3> hull{a};
    hull.insert(hull.end(), control.begin(), control.end());
    hull.push_back(b);
    std::vector<Vec3> dense;
    for (int i = 0; i <= kDenseSamples; ++i) dense.push_back(DeCasteljau(hull, static_cast<float>(i) / kDenseSamples));
    return FromPolyline(dense, step);
}

Centreline Centreline::Arc(const Vec3& a, const Vec3& b, float radius, float step) {
    const Vec3 chord{b.x - a.x, 0.0f, b.z - a.z};
    const float half = 0.5f * glm::length(chord);
    // A radius under half the chord can't reach both ends, so it grows: a 20 m chord with radius 5
    // gives r = 10, rise 0 and a half circle.
    const float r = std::max(std::abs(radius), half);
    const float rise = std::sqrt(std::max(0.0f, r * r - half * half));
    const Vec3 mid = 0.5f * (a + b);
    const Vec3 centre = mid + RightOf(chord) * (radius > 0.0f ? rise : -rise);
    const float a0 = std::atan2(a.x - centre.x, a.z - centre.z);
    // Wrapped below to within half a turn either way, which picks the shorter way round.
    float sweep = std::atan2(b.x - centre.x, b.z - centre.z) - a0;
    while (sweep > glm::pi<float>()) sweep -= glm::two_pi<float>();
    while (sweep < -glm::pi<float>()) sweep += glm::two_pi<float>();
    std::vector<Vec3> dense;
    for (int i = 0; i <= kDenseSamples; ++i) {
        const float t = static_cast<float>(i) / kDenseSamples;
        const float angle = a0 + sweep * t;
        dense.push_back({centre.x + r * std::sin(angle), glm::mix(a.y, b.y, t), centre.z + r * std::cos(angle)});
    }
    return FromPolyline(dense, step);
}

Centreline Centreline::FromPolyline(const std::vector<Vec3>& dense, float step) {
    std::vector<float> along{0.0f};
    for (std::size_t i = 1; i < dense.size(); ++i) along.push_back(along.back() + glm::distance(dense[i - 1], dense[i]));
    const float total = along.back();
    // Rounded up, so pieces don't exceed step: 10 m at step 4 gives 3 pieces of 3.33 m. Needs at
    // least two input points and a positive step.
    const int count = std::max(1, static_cast<int>(std::ceil(total / step)));
    Centreline line;
    std::size_t seg = 0;
    for (int i = 0; i <= count; ++i) {
        const float s = total * static_cast<float>(i) / static_cast<float>(count);
        while (seg + 2 < dense.size() && along[seg + 1] < s) ++seg;
        const float span = along[seg + 1] - along[seg];
        const float t = span > 0.0f ? std::clamp((s - along[seg]) / span, 0.0f, 1.0f) : 0.0f;
        line.points_.push_back(glm::mix(dense[seg], dense[seg + 1], t));
    }
    // Measured again over the new points, whose chords cut the input's corners, so length() can
    // come out a little under total.
    line.distances_.push_back(0.0f);
    for (std::size_t i = 1; i < line.points_.size(); ++i)
        line.distances_.push_back(line.distances_.back() + glm::distance(line.points_[i - 1], line.points_[i]));
    return line;
}

std::size_t Centreline::SegmentAt(float s) const {
    // With distances 0, 4, 8: s = 4 picks segment 1, s = 8 is pulled back from 2 to 1, and a
    // negative s gives 0.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), s);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - distances_.begin() - 1));
    return std::min(i, points_.size() - 2);
}

Vec3 Centreline::PointAt(float s) const {
    const std::size_t i = SegmentAt(s);
    const float span = distances_[i + 1] - distances_[i];
    const float t = span > 0.0f ? std::clamp((s - distances_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points_[i], points_[i + 1], t);
}

Vec3 Centreline::TangentAt(float s) const {
    const std::size_t i = SegmentAt(s);
    return Horizontal(points_[i + 1] - points_[i]);
}

Vec3 Centreline::RightAt(float s) const { return RightOf(TangentAt(s)); }

Vec3 Centreline::OffsetPoint(float s, float offset) const {
    // Along the mean of the neighbouring segments' normals, so curves stay smooth.
    const Vec3 right = RightOf(TangentAt(s - 0.01f) + TangentAt(s + 0.01f));
    return PointAt(s) + right * offset;
}

std::vector<Vec3> Centreline::Offset(float s0, float s1, float offset) const {
    std::vector<Vec3> out{OffsetPoint(s0, offset)};
    // The samples kept depend on s0 and s1, not on offset, so two offsets of one range match index
    // for index, as BuildRoadSurface needs.
    for (float d : distances_)
        if (d > s0 + 0.01f && d < s1 - 0.01f) out.push_back(OffsetPoint(d, offset));
    out.push_back(OffsetPoint(s1, offset));
    return out;
}

std::vector<float> Centreline::Bends(float s0, float s1) const {
    constexpr float kStraight = 0.9998f;  // cosine of the turn worth a station
    std::vector<float> out{s0};
    Vec3 heading = TangentAt(s0 + 0.01f);  // since the last station: gentle bends add up
    for (float d : distances_) {
        if (d <= s0 + 0.5f || d >= s1 - 0.5f) continue;
        const Vec3 ahead = TangentAt(d + 0.01f);
        // 0.9998 is about 1.15 degrees. Turns of 0.5 degrees per sample give a station at the
        // third, because heading moves on only at a station.
        if (glm::dot(heading, ahead) >= kStraight) continue;
        out.push_back(d);
        heading = ahead;
    }
    out.push_back(s1);
    return out;
}

}  // namespace busline
