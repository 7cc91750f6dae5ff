#include "gameplay/SignalCycle.h"

#include <algorithm>
#include <cmath>

namespace busline {

SignalCycle::SignalCycle(SignalTiming timing, int approaches, float offset)
    : timing_{std::max(timing.green, 0.1f), std::max(timing.amber, 0.0f), std::max(timing.allRed, 0.0f)},
      approaches_(std::max(approaches, 1)),
      offset_(offset) {}

SignalAspect SignalCycle::Aspect(int approach, double time) const {
    if (approach < 0 || approach >= approaches_) return SignalAspect::Red;
    const double slot = timing_.slot();
    double t = std::fmod(time + offset_, cycle());
    if (t < 0.0) t += cycle();
    const double own = t - slot * approach;
    if (own < 0.0 || own >= slot) return SignalAspect::Red;
    if (own < timing_.green) return SignalAspect::Green;
    if (own < timing_.green + timing_.amber) return SignalAspect::Amber;
    return SignalAspect::Red;
}

}  // namespace busline
