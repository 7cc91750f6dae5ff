#pragma once
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"
#include "ui/IPointerHandler.h"
#include "ui/UiBinding.h"

namespace busline {

// An on-screen steering wheel: dragged round its centre by a finger or the
// mouse, it turns up to maxDegrees either way and springs back to the middle
// when let go. onValueChanged receives the steering, -1 (full left) .. 1
// (full right), whenever it changes. The `rim` transform (its own by
// default) turns with it, so the drawn wheel follows the hand.
class TouchWheel : public Component, public IPointerHandler {
public:
    float maxDegrees = 180.0f;
    float returnDegreesPerSecond = 400.0f;
    // Touches nearer the centre than this fraction of the half size do not
    // turn it: there the angle jumps with every pixel.
    float deadCentre = 0.15f;
    Ref<Transform> rim;
    std::vector<UiBinding> onValueChanged;

    // Degrees turned, clockwise (to the right) positive.
    float angle() const { return angle_; }
    float value() const { return maxDegrees > 0.0f ? angle_ / maxDegrees : 0.0f; }
    bool isHeld() const { return grip_.has_value(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<TouchWheel>& t);

private:
    struct Grip {
        int pointerId = -1;
        std::optional<float> lastDegrees;  // the pointer's angle round the centre
    };

    std::optional<float> PointerDegrees(const PointerEvent& e) const;
    void TurnTo(float degrees);
    void Publish();

    std::optional<Grip> grip_;
    float angle_ = 0.0f;
    float published_ = 0.0f;
};

}  // namespace busline
