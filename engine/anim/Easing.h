#pragma once

namespace busline {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

// Eased progress for t in 0..1 (clamped): 0 at 0, 1 at 1.
float ApplyEase(Ease ease, float t);

}  // namespace busline
