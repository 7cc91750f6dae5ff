/*
 * Works out a junction's lights from the clock alone. The constructor gives each group of
 * approaches a usable timing and adds up the cycle, and the queries walk those phases without
 * changing them. Aspect finds the phase a time falls in, while RedSeconds and RedShare add up what
 * an approach spends at red. OpposingGroups stands apart and builds groups in the form the
 * constructor takes.
 */
#include "gameplay/SignalCycle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace busline {
namespace {

constexpr float kOpposite = -0.8f;  // the cosine below which two approaches arrive from straight across

// A green of at least 0.1 s keeps the cycle above zero, which Aspect's fmod and RedShare's
// division rely on.
SignalPhase Sane(SignalPhase p) { return {std::max(p.green, 0.1f), std::max(p.amber, 0.0f), std::max(p.allRed, 0.0f)}; }

}  // namespace

SignalCycle::SignalCycle(std::vector<std::vector<int>> groups, std::vector<SignalPhase> timings, float offset)
    : groups_(std::move(groups)), offset_(offset) {
    if (groups_.empty()) groups_.push_back({0});
    if (timings.empty()) timings.push_back({});
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        timings_.push_back(Sane(timings[std::min(k, timings.size() - 1)]));
        cycle_ += timings_.back().slot();
    }
}

bool SignalCycle::InPhase(int approach, std::size_t phase) const {
    const auto& group = groups_[phase];
    return std::find(group.begin(), group.end(), approach) != group.end();
}

SignalAspect SignalCycle::Aspect(int approach, double time) const {
    // With two phases of 22, 3 and 2 s and no offset the cycle is 54 s. Time 80 gives t = 26, past
    // the first phase's amber end at 25, so even that phase's own approaches are red.
    double t = std::fmod(time + offset_, cycle_);
    if (t < 0.0) t += cycle_;
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        const SignalPhase& p = timings_[k];
        if (t >= p.slot()) {
            t -= p.slot();
            continue;
        }
        if (!InPhase(approach, k) || t >= p.green + p.amber) return SignalAspect::Red;
        return t < p.green ? SignalAspect::Green : SignalAspect::Amber;
    }
    return SignalAspect::Red;  // only by rounding at the cycle's very end
}

double SignalCycle::RedSeconds(int approach) const {
    // The red runs from one of its phases' amber end to its next phase's green, round the cycle.
    std::vector<std::size_t> own;
    for (std::size_t k = 0; k < groups_.size(); ++k)
        if (InPhase(approach, k)) own.push_back(k);
    if (own.empty()) return cycle_;
    double longest = 0.0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const std::size_t from = own[i], to = own[(i + 1) % own.size()];
        double red = timings_[from].allRed;
        // For an approach in one of two 27 s phases this adds the other's 27 s to its own 2 s of
        // all-red: 29 s.
        for (std::size_t k = (from + 1) % groups_.size(); k != to; k = (k + 1) % groups_.size()) red += timings_[k].slot();
        longest = std::max(longest, red);
    }
    return longest;
}

double SignalCycle::RedShare(int approach) const {
    double red = 0.0;
    for (std::size_t k = 0; k < groups_.size(); ++k)
        red += InPhase(approach, k) ? timings_[k].allRed : timings_[k].slot();
    return red / cycle_;
}

std::vector<std::vector<int>> OpposingGroups(const std::vector<Vec3>& travel, const std::vector<int>& lanes) {
    const int n = static_cast<int>(travel.size());
    std::vector<std::vector<int>> groups;
    std::vector<bool> taken(travel.size(), false);
    for (int a = 0; a < n; ++a) {
        if (taken[static_cast<std::size_t>(a)]) continue;
        taken[static_cast<std::size_t>(a)] = true;
        std::vector<int> group{a};
        int across = -1;
        float best = kOpposite;
        for (int b = a + 1; b < n; ++b) {
            const float d = glm::dot(travel[static_cast<std::size_t>(a)], travel[static_cast<std::size_t>(b)]);
            // Keeps the most nearly opposite approach still free; a cosine of -0.8 lets it stray
            // about 37 degrees from straight across.
            if (!taken[static_cast<std::size_t>(b)] && d < best) best = d, across = b;
        }
        if (across >= 0) {
            taken[static_cast<std::size_t>(across)] = true;
            group.push_back(across);
        }
        groups.push_back(std::move(group));
    }
    auto lanesOf = [&](const std::vector<int>& g) {
        int sum = 0;
        for (int a : g) sum += a < static_cast<int>(lanes.size()) ? lanes[static_cast<std::size_t>(a)] : 0;
        return sum;
    };
    // Stable, so that groups with equal lane counts stay in the junction's order.
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& x, const auto& y) { return lanesOf(x) > lanesOf(y); });
    return groups;
}

}  // namespace busline
