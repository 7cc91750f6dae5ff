/*
 * Maps each failure cause to two fixed texts, a message for the player and a short name. The
 * switches have no default label, so a compiler that warns about unhandled enumerators can point
 * out a new cause without a text; the returns after them answer for values outside the
 * enumeration. The views refer to string literals and stay valid.
 */
#include "gameplay/FailureCause.h"

namespace busline {

std::string_view FailureMessage(FailureCause cause) {
    switch (cause) {
        case FailureCause::OffRoad: return "The bus left the road.\nKeep to the streets.";
        case FailureCause::Wrecked: return "The bus is wrecked.\nThat crash was more than it could take.";
        case FailureCause::OutOfFuel: return "The bus ran out of fuel.\nFill up at a fuel station in time.";
        case FailureCause::TooTired: return "You are too tired to drive on.\nTake a break at the rest area in time.";
        case FailureCause::TimeUp: return "Time's up!\nThe passengers missed their stop.";
    }
    return "The trip is over.";
}

std::string_view FailureName(FailureCause cause) {
    switch (cause) {
        case FailureCause::OffRoad: return "off the road";
        case FailureCause::Wrecked: return "wrecked";
        case FailureCause::OutOfFuel: return "out of fuel";
        case FailureCause::TooTired: return "too tired";
        case FailureCause::TimeUp: return "time up";
    }
    return "unknown";
}

}  // namespace busline
