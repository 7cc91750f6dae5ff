#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// An on-screen look pad: its axes are how far the finger dragged during the
// previous frame, scaled by sensitivity and clamped to -1..1. Events that
// arrive between two frames are read throughout the next one, whatever the
// order of the components reading them. Untouched, it reads the virtual
// input axes (the mouse) instead.
class TouchPad : public Component {
public:
    float sensitivity = 0.05f;  // axis value per pixel dragged in one frame
    bool useInputAxes = true;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    static void Describe(TypeBuilder<TouchPad>& t);

    // Positions in pixels, in any fixed frame of the pad's rectangle.
    void OnPointerDown(Vec2 position);
    void OnDrag(Vec2 position);
    void OnPointerUp(Vec2 position);

    Vec2 Delta() const;
    float Horizontal() const { return Delta().x; }
    float Vertical() const { return Delta().y; }
    bool isTouched() const { return touched_; }

    void OnDisable() override { touched_ = false; }

private:
    std::int64_t Frame() const;
    void Accumulate(Vec2 moved);
    Vec2 FromInputAxes() const;

    bool touched_ = false;
    Vec2 last_{0.0f};
    Vec2 dragged_{0.0f};
    // The frame count when dragged_ was gathered.
    std::int64_t draggedFrame_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace busline
