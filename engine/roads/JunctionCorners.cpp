/*
 * Works out, for each pair of neighbouring roads at a junction, the rounded edge between them and
 * the corners of the junction square left outside it. At places the two edge points, Curve joins
 * them, and TurnBetween sorts the square's corners by their angle about the node.
 */
#include "roads/JunctionCorners.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {

constexpr int kSteps = 10;

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

// Turning right from `from` to `to` about the node, in [0, 2 pi).
float TurnBetween(const Vec3& from, const Vec3& to) {
    // The raw difference can wrap: from 170 to -170 degrees is -340, which becomes a right turn of
    // 20.
    float turn = std::atan2(to.x, to.z) - std::atan2(from.x, from.z);
    while (turn < 0.0f) turn += glm::two_pi<float>();
    while (turn >= glm::two_pi<float>()) turn -= glm::two_pi<float>();
    return turn;
}

std::vector<Vec3> Curve(const RoadEnd& a, const Vec3& pa, const RoadEnd& b, const Vec3& pb) {
    const float det = Cross2(a.outward, b.outward);
    float t = 1.0f, u = 1.0f;
    if (std::abs(det) > 0.05f) {
        // Solves pa + a.outward * t = pb + b.outward * u. Negative values put the meeting point
        // back towards the junction; near-parallel edges keep the positive defaults and so join
        // straight.
        t = Cross2(pb - pa, b.outward) / det;
        u = Cross2(pb - pa, a.outward) / det;
    }
    // Edges facing each other across the junction join straight.
    if (t >= 0.0f || u >= 0.0f) return {pa, 0.5f * (pa + pb), pb};
    // A quadratic Bezier with its handle where the two edges would meet.
    const Vec3 c = pa + a.outward * t;
    std::vector<Vec3> out;
    for (int k = 0; k <= kSteps; ++k) {
        const float s = static_cast<float>(k) / kSteps;
        out.push_back((1 - s) * (1 - s) * pa + 2 * (1 - s) * s * c + s * s * pb);
    }
    return out;
}

}  // namespace

std::vector<JunctionCorner> JunctionCorners::At(const RoadLayout& layout, int node, float inset) {
    const float radius = layout.JunctionRadius(node);
    if (radius <= 0.0f) return {};
    const Vec3 centre = layout.map().nodes[static_cast<std::size_t>(node)].position;
    const Vec3 along = layout.JunctionAxis(node), across = Centreline::RightOf(along);
    const Vec3 square[] = {centre + (along + across) * radius, centre + (along - across) * radius,
                           centre - (along + across) * radius, centre - (along - across) * radius};
    const std::vector<RoadEnd> ends = layout.EndsAt(node);
    std::vector<JunctionCorner> out;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const RoadEnd& a = ends[i];
        // The index wraps so the last road pairs with the first. This relies on EndsAt listing
        // roads in right-turning order.
        const RoadEnd& b = ends[(i + 1) % ends.size()];
        // a's right-hand edge round to b's left-hand one.
        const Vec3 pa = a.point + a.right * (layout.roads()[static_cast<std::size_t>(a.road)].halfWidth - inset);
        const Vec3 pb = b.point - b.right * (layout.roads()[static_cast<std::size_t>(b.road)].halfWidth - inset);
        JunctionCorner corner;
        corner.curve = Curve(a, pa, b, pb);
        const float span = TurnBetween(pa - centre, pb - centre);
        std::vector<std::pair<float, Vec3>> between;
        for (const Vec3& q : square) {
            const float turn = TurnBetween(pa - centre, q - centre);
            if (turn > 0.0f && turn < span) between.push_back({turn, q});
        }
        // The square's corners start at no particular angle from pa, hence the sort: turns of 40
        // and 130 degrees come out as 130, 40.
        std::sort(between.begin(), between.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& [turn, q] : between) corner.beyond.push_back(q);
        out.push_back(std::move(corner));
    }
    return out;
}

}  // namespace busline
