#pragma once
#include <string>

#include "anim/PoseTrack.h"

namespace busline {

// One state of the base layer: how long it lasts, whether it loops, how fast
// it plays and the pose it drives.
struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    PoseTrack pose;
};

}  // namespace busline
