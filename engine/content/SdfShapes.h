#pragma once
#include <functional>
#include <vector>

#include "core/Math.h"

// Signed distances for drawing sprites by code: negative inside, in the
// units of the point (the sprite's unit square, (0, 0) bottom-left).
namespace busline::sdf {

using Shape = std::function<float(Vec2)>;

Shape Circle(Vec2 centre, float radius);
// Corners rounded by `corner` (0: square).
Shape Box(Vec2 centre, Vec2 half, float corner = 0.0f);
// A line with round ends, `radius` either side.
Shape Capsule(Vec2 from, Vec2 to, float radius);
// Any simple polygon, either winding.
Shape Polygon(std::vector<Vec2> corners);
Shape Ring(Vec2 centre, float radius, float halfThickness);
// Part of a ring from `fromDegrees` counter-clockwise to `toDegrees`
// (0 pointing right), with round ends.
Shape Arc(Vec2 centre, float radius, float halfThickness, float fromDegrees, float toDegrees);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// The shape's edge as a line `halfThickness` either side.
Shape Outline(Shape shape, float halfThickness);
// Grown (positive) or shrunk, which also rounds its corners.
Shape Inflate(Shape shape, float by);
Shape Rotate(Shape shape, Vec2 pivot, float degreesCounterClockwise);
// Left for right.
Shape MirrorX(Shape shape);

}  // namespace busline::sdf
