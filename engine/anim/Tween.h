#pragma once
#include <cstdint>
#include <functional>

#include "anim/Easing.h"

namespace busline {

enum class TweenLoop {
    None,      // play once
    Loop,      // restart from the start value
    PingPong,  // run back and forth
};

using TweenId = std::uint64_t;

struct TweenOptions {
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    // With Loop or PingPong: how many legs to play (each leg one duration,
    // a ping-pong's return counting as one); -1 plays for ever.
    int legs = -1;
    // Game seconds before it starts; the start value is read then.
    float delay = 0.0f;
    // Runs once when the last leg ends; never for endless or cancelled tweens.
    std::function<void()> onComplete;
};

}  // namespace busline
