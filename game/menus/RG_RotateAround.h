#pragma once
#include <set>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/IPointerHandler.h"
#include "ui/Rect.h"

namespace busline {

class Engine;
class Transform;

// The showroom's turntable camera: it circles `target` slowly on its own and
// follows the player's drag on the right half of the screen; a short tap, a
// second finger or the end of a drag hands it back to the idle spin. It gets
// pointer events from a TurntableDragArea (or from the UI if it sits on a UI
// object itself). Its height is always 2 m.
class RG_RotateAround : public Component, public IPointerHandler {
public:
    static constexpr float kHeight = 2.0f;
    static constexpr float kIdleShiftZ = 2.5f;
    // Movement under 5 pixels either way is a tap.
    static constexpr float kTapPixels = 5.0f;
    static constexpr float kCountingRate = 0.02f;
    static constexpr float kDragEndSeconds = 0.01f;
    static constexpr float kTouchFactor = 0.008f;
    static constexpr float kMouseFactor = 0.02f;
    // Pointer-axis units per pixel of mouse movement.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    Ref<Transform> target;
    float distance = 10.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float xMinLimit = -20.0f;
    float xMaxLimit = 80.0f;
    float rotationSpeed = 0.0f;
    // Metres the camera stands off to its left, so the target shows right of
    // the screen's centre, clear of the menus' left-hand panels.
    float sideShift = 0.0f;
    // Where a drag may take control, in screen pixels; recomputed each frame.
    Rect isInMotionStartingArea;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void StartCounting();

    // Shared by every turntable of the run.
    static bool& isDrag(Engine& engine);
    static bool& isMousePressed(Engine& engine);

    static Rect MotionStartingArea(int screenWidth, int screenHeight);
    // Wraps once into -360..360, then clamps to the limits.
    static float ClampAngle(float angle, float min, float max);
    // Pitch about the camera's right, then yaw about the world's up (degrees).
    static Quat Orbit(float pitch, float yaw);

    float yaw() const { return x; }
    float pitch() const { return y; }

    static void Describe(TypeBuilder<RG_RotateAround>& t);

private:
    void TrackTouch(const PointerEvent& e, bool down);
    bool TwoOrMoreTouches() const { return touches_.size() >= 2; }
    void ApplyOrbit();

    float x = 0.0f;
    float y = 0.0f;
    Vec3 position{0.0f, 0.0f, 0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float counter = 0.0f;
    Vec2 mouseUpPosition{0.0f, 0.0f};
    Vec2 mouseDownPosition{0.0f, 0.0f};
    float xMouseMoved = 0.0f;
    float yMouseMoved = 0.0f;

    std::set<int> touches_;
    // The first touch's (or the mouse's) movement since the last frame, and
    // whether it came from a touch.
    Vec2 frameMovement_{0.0f, 0.0f};
    bool movementByTouch_ = false;
};

}  // namespace busline
