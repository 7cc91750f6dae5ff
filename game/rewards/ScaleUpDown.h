#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// A gentle pulse: the rectangle (and its text) swings between its own size
// and 1.1 times it and back every two seconds of game time.
class ScaleUpDown : public Component {
public:
    static float ScaleAt(double seconds);

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<ScaleUpDown>&) {}

private:
    Vec2 baseSize_{0.0f};
    int baseFont_ = 0;
    bool started_ = false;
};

}  // namespace busline
