/*
 * Decides whether two placed boxes, spheres or capsules touch, and gives one representative point,
 * a normal and a rough depth. Primitive reduces a Bullet shape to either a box or a segment with a
 * radius, so a sphere is just a segment of no length. Overlapping then needs three tests: segment
 * against segment, segment against box, and box against box. The normals point from the second
 * shape to the first, so the mixed case flips its result when the box comes first.
 */
#include "physics/internal/TriggerOverlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace busline::detail {
namespace {

// Compared with plain and squared lengths alike; as a squared length it stands for 0.001 units.
constexpr btScalar kTiny = 1e-6f;
const btVector3 kUp(0, 1, 0);

btScalar Clamp01(btScalar v) { return std::clamp(v, btScalar(0), btScalar(1)); }

// A point inside the box comes back unchanged, so its distance to the result is zero; RoundedBox
// uses that to tell inside from outside.
btVector3 ClampToBox(const btVector3& local, const btVector3& h) {
    return btVector3(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                     std::clamp(local.z(), -h.z(), h.z()));
}

// The closest point of a placed box to a world point.
btVector3 ClosestOnBox(const PlacedPrimitive& box, const btVector3& point) {
    return box.pose * ClampToBox(box.pose.invXform(point), box.halfExtents);
}

struct SegmentPair {
    btVector3 onFirst;
    btVector3 onSecond;
};

// Closest points of segments p1..q1 and p2..q2 (Ericson, Real-Time Collision
// Detection, 5.1.9).
SegmentPair ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    // A sphere is a segment with equal ends, so a or e may be zero and must not be divided by.
    if (a <= kTiny && e <= kTiny) {
        // Two points.
    } else if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denominator = a * e - b * b;
            // Parallel segments give a denominator of 0: s starts at 0 and t follows from it. For
            // (0,0,0)..(2,0,0) and (3,1,0)..(5,1,0), t comes out at -1.5, is held at 0, and s is
            // then worked out again as 1, giving (2,0,0) and (3,1,0).
            s = denominator > 0 ? Clamp01((b * f - c * e) / denominator) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// How far a box-local point lies outside the box, squared.
btScalar OutsideSquared(const btVector3& local, const btVector3& h) {
    return (local - ClampToBox(local, h)).length2();
}

// The point of segment p..q (box-local) nearest the box. The squared distance
// is convex and quadratic between the points where the segment crosses a face
// plane, so the nearest point is the best of each piece's own minimum.
btVector3 SegmentPointNearestBox(const btVector3& p, const btVector3& q, const btVector3& h) {
    const btVector3 d = q - p;
    // Both ends plus two face planes on three axes.
    std::array<btScalar, 8> cuts{};
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) <= kTiny) continue;
        for (const btScalar plane : {-h[i], h[i]}) {
            const btScalar t = (plane - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    // At most eight: an insertion sort (std::sort's big-range path trips a bounds warning here).
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    }
    btScalar bestT = 0;
    btScalar best = OutsideSquared(p, h);
    for (int k = 0; k + 1 < count; ++k) {
        const btScalar mid = 0.5f * (cuts[k] + cuts[k + 1]);
        // On this piece each axis is either inside its slab or beyond one fixed
        // face: the excess there is linear in t, d[i] * t + offset.
        btScalar slope2 = 0, cross = 0;
        // Sums the squared excess over the axes; it is least at t = -cross / slope2. With h =
        // (1,1,1), p = (3,2,0) and q = (-1,2,0), the cuts are 0, 0.5 and 1. The first piece has
        // slope2 16 and cross -8, so t = 0.5 and the nearest point is (1,2,0).
        for (int i = 0; i < 3; ++i) {
            const btScalar at = p[i] + d[i] * mid;
            if (at > h[i]) {
                slope2 += d[i] * d[i];
                cross += d[i] * (p[i] - h[i]);
            } else if (at < -h[i]) {
                slope2 += d[i] * d[i];
                cross += d[i] * (p[i] + h[i]);
            }
        }
        // A slope of 0 means the distance does not change along this piece, so its end serves as
        // well as any other point. The clamp keeps t where the chosen faces hold.
        const btScalar t = slope2 > 0 ? std::clamp(-cross / slope2, cuts[k], cuts[k + 1]) : cuts[k + 1];
        const btScalar value = OutsideSquared(p + d * t, h);
        if (value < best) {
            best = value;
            bestT = t;
        }
    }
    return p + d * bestT;
}

// Radii of 0.5 and 0.3 on segments that come within 0.6 of each other overlap with depth -0.2; the
// point is halfway between the two surfaces along the normal.
std::optional<Overlap> RoundedRounded(const PlacedPrimitive& first, const PlacedPrimitive& second) {
    const SegmentPair near = ClosestOnSegments(first.a, first.b, second.a, second.b);
    const btVector3 gap = near.onFirst - near.onSecond;
    const btScalar distance = gap.length();
    const btScalar reach = first.radius + second.radius;
    if (distance > reach) return std::nullopt;
    // Centre lines that meet give no direction, so up stands in.
    const btVector3 normal = distance > kTiny ? gap / distance : kUp;
    const btVector3 surfaceFirst = near.onFirst - normal * first.radius;
    const btVector3 surfaceSecond = near.onSecond + normal * second.radius;
    return Overlap{(surfaceFirst + surfaceSecond) * 0.5f, normal, distance - reach};
}

// A rounded shape against a box, the normal from the box towards the rounded shape.
std::optional<Overlap> RoundedBox(const PlacedPrimitive& rounded, const PlacedPrimitive& box) {
    const btVector3 p = box.pose.invXform(rounded.a), q = box.pose.invXform(rounded.b);
    const btVector3 local = SegmentPointNearestBox(p, q, box.halfExtents);
    const btVector3 onBox = ClampToBox(local, box.halfExtents);
    const btScalar distance = (local - onBox).length();
    if (distance > rounded.radius) return std::nullopt;
    if (distance > kTiny) {
        const btVector3 normal = box.pose.getBasis() * ((local - onBox) / distance);
        return Overlap{box.pose * onBox, normal, distance - rounded.radius};
    }
    // The segment reaches into the box: out through the nearest face.
    int axis = 0;
    // Room to the nearest face on each axis: for half extents of 1 and local (0.2, -0.9, 0) the
    // rooms are 0.8, 0.1 and 1, so the way out is -y. With radius 0.5 the depth is -0.6.
    btScalar least = box.halfExtents[0] - std::abs(local[0]);
    for (int i = 1; i < 3; ++i) {
        const btScalar room = box.halfExtents[i] - std::abs(local[i]);
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    btVector3 outward(0, 0, 0);
    outward[axis] = local[axis] < 0 ? -1 : 1;
    return Overlap{box.pose * local, box.pose.getBasis() * outward, -(least + rounded.radius)};
}

// Separating axes of two boxes (Ericson, 4.4.1); touching counts as overlapping.
std::optional<Overlap> BoxBox(const PlacedPrimitive& first, const PlacedPrimitive& second) {
    const btMatrix3x3& axesA = first.pose.getBasis();
    const btMatrix3x3& axesB = second.pose.getBasis();
    const btVector3& ea = first.halfExtents;
    const btVector3& eb = second.halfExtents;
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axesA.getColumn(i).dot(axesB.getColumn(j));
            // Near-parallel edges make a cross product of almost nothing.
            absR[i][j] = std::abs(r[i][j]) + kTiny;
        }
    }
    const btVector3 between = second.pose.getOrigin() - first.pose.getOrigin();
    const btVector3 t = axesA.transpose() * between;  // in A's axes

    // The face axes give the way out; edge axes only ever separate.
    btScalar least = BT_LARGE_FLOAT;
    btVector3 normal = kUp;
    auto face = [&](const btVector3& axis, btScalar distance, btScalar ra, btScalar rb) {
        // With half widths 1 and 0.5 and centres 1.2 apart the room is 0.3. The smallest room over
        // the six face axes becomes the depth.
        const btScalar room = ra + rb - std::abs(distance);
        if (room < 0) return false;
        if (room < least) {
            least = room;
            normal = distance > 0 ? -axis : axis;  // from second towards first
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (!face(axesA.getColumn(i), t[i], ea[i], rb)) return std::nullopt;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (!face(axesB.getColumn(j), distance, ra, eb[j])) return std::nullopt;
    }
    // The nine cross products of an edge from each box. They are not unit length in general, so
    // their room could not be compared with that of the face axes.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(distance) > ra + rb) return std::nullopt;
        }
    }
    // An approximate place for the contact: second's centre brought onto the first box, then that
    // point brought onto the second.
    const btVector3 point = ClosestOnBox(second, ClosestOnBox(first, second.pose.getOrigin()));
    return Overlap{point, normal, -least};
}

}  // namespace

std::optional<PlacedPrimitive> Primitive(const btCollisionShape& shape, const btTransform& world) {
    // A scaled shape counts as no primitive, so the dispatcher falls back to Bullet's test for it.
    if ((shape.getLocalScaling() - btVector3(1, 1, 1)).length2() > kTiny) return std::nullopt;
    PlacedPrimitive placed;
    placed.pose = world;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            placed.kind = PlacedPrimitive::Kind::Box;
            // Bullet holds a box's margin apart from its implicit size; the sum is the real
            // surface.
            placed.halfExtents = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return placed;
        case SPHERE_SHAPE_PROXYTYPE:
            placed.kind = PlacedPrimitive::Kind::Rounded;
            placed.a = placed.b = world.getOrigin();
            placed.radius = static_cast<const btSphereShape&>(shape).getRadius();
            return placed;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 half(0, 0, 0);
            // The half height leaves out the caps, so a and b are the centres of the two cap
            // spheres.
            half[capsule.getUpAxis()] = capsule.getHalfHeight();
            placed.kind = PlacedPrimitive::Kind::Rounded;
            placed.a = world * half;
            placed.b = world * -half;
            placed.radius = capsule.getRadius();
            return placed;
        }
        default:
            return std::nullopt;
    }
}

std::optional<Overlap> Overlapping(const PlacedPrimitive& first, const PlacedPrimitive& second) {
    using Kind = PlacedPrimitive::Kind;
    if (first.kind == Kind::Rounded && second.kind == Kind::Rounded) return RoundedRounded(first, second);
    if (first.kind == Kind::Box && second.kind == Kind::Box) return BoxBox(first, second);
    if (first.kind == Kind::Rounded) return RoundedBox(first, second);
    // RoundedBox wants the rounded shape first. With the arguments swapped its normal points from
    // first to second, so it is turned round; point and depth hold either way.
    std::optional<Overlap> flipped = RoundedBox(second, first);
    if (flipped) flipped->normal = -flipped->normal;
    return flipped;
}

}  // namespace busline::detail
