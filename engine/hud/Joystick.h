#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

enum class JoystickAxes { Both, HorizontalOnly, VerticalOnly };

// An on-screen stick. The UI hands it pointer events in pixels from the
// centre of its rectangle; while it is not touched it reads the virtual input
// axes instead, so keyboards and gamepads drive whatever reads the stick.
class Joystick : public Component {
public:
    Vec2 size{200.0f, 200.0f};  // the rectangle, pixels; full deflection at its edge
    float handleRange = 1.0f;   // how far the drawn handle travels, in half-sizes
    float deadZone = 0.1f;
    JoystickAxes axes = JoystickAxes::Both;
    bool useInputAxes = true;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    static void Describe(TypeBuilder<Joystick>& t);

    void OnPointerDown(Vec2 position);
    void OnDrag(Vec2 position);
    void OnPointerUp(Vec2 position = Vec2{0.0f});

    // -1..1, +X right and +Y up.
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool isTouched() const { return touched_; }
    // Where to draw the handle, pixels from the centre.
    Vec2 handlePosition() const { return handle_; }

    // A stick hidden mid-drag must not stay deflected.
    void OnDisable() override { OnPointerUp(); }

private:
    Vec2 Restrict(Vec2 v) const;
    Vec2 FromInputAxes() const;

    bool touched_ = false;
    Vec2 pointer_{0.0f};
    Vec2 handle_{0.0f};
};

}  // namespace busline
