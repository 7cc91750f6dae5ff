/*
 * Pulses a rectangle and its text with game time; Start() records the base sizes that Update()
 * scales.
 */
#include "rewards/ScaleUpDown.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace busline {

// At 1.5 seconds t is 0.15, past the peak, so the scale is 1 + (0.2 - 0.15) = 1.05.
float ScaleUpDown::ScaleAt(double seconds) {
    // PingPong(t * 0.1, 0.1): up for a second, down for a second.
    const double t = std::fmod(std::max(0.0, seconds) * 0.1, 0.2);
    return 1.0f + static_cast<float>(t <= 0.1 ? t : 0.2 - t);
}

void ScaleUpDown::Start() {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) baseSize_ = rect->sizeDelta;
    if (auto* label = gameObject().GetComponent<Text>()) baseFont_ = label->fontSize;
    started_ = true;
}

void ScaleUpDown::Update() {
    // Before Start() the base sizes are zero and would collapse the rectangle.
    if (!started_) return;
    const float k = ScaleAt(world().engine().clock().time());
    // Scaled from the base size, so frames do not compound.
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->sizeDelta = baseSize_ * k;
    if (auto* label = gameObject().GetComponent<Text>()) label->fontSize = static_cast<int>(std::lround(baseFont_ * k));
}

}  // namespace busline
