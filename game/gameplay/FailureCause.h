#pragma once
#include <string_view>

namespace busline {

// Why a level ended early; the failed screen tells the player in words.
enum class FailureCause { OffRoad, Wrecked, OutOfFuel, TooTired, TimeUp };

// The failed screen's message for the cause.
std::string_view FailureMessage(FailureCause cause);

// A short name for log lines and the autopilot's report.
std::string_view FailureName(FailureCause cause);

}  // namespace busline
