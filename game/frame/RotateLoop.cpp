/*
 * Turns its object a little each frame, scaling by frame time so the rate does not depend on frame
 * rate.
 */
#include "frame/RotateLoop.h"

#include "core/Engine.h"

namespace busline {

void RotateLoop::Update() {
    // At Speed 90, a 0.02 s frame gives 1.8 degrees.
    const float degrees = world().engine().clock().deltaTime() * Speed;
    Transform& t = transform();
    if (RotateX) t.Rotate({degrees, 0.0f, 0.0f}, Space::Self);
    if (RotateY) t.Rotate({0.0f, degrees, 0.0f}, Space::World);
    if (RotateZ) t.Rotate({0.0f, 0.0f, degrees}, Space::World);
}

void RotateLoop::Describe(TypeBuilder<RotateLoop>& t) {
    t.Field("Speed", &RotateLoop::Speed)
        .Field("RotateX", &RotateLoop::RotateX)
        .Field("RotateY", &RotateLoop::RotateY)
        .Field("RotateZ", &RotateLoop::RotateZ);
}

}  // namespace busline
