#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene from its object's transform, looking along +Z with +Y
// up and +X right.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; higher ones on top.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // OpenGL-style clip space: x right, y up, depth -1 (near) .. 1 (far).
    static Mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    // World to view space for a camera at `position` with `rotation`; the
    // view space looks down -Z as the projection expects.
    static Mat4 View(const Vec3& position, const Quat& rotation);

    Mat4 projectionMatrix(float aspect) const { return Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane); }
    Mat4 worldToCameraMatrix() const;
    // Pixels from the bottom-left of a screen of `screenSize`; z is the
    // distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

    // The enabled camera tagged "MainCamera" on an active object, or nullptr.
    static Camera* Main(const World& world);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace busline
