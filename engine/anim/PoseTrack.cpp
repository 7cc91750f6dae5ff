/*
 * Reads pose curves from JSON and samples their keys. ReadKeys enforces the ascending order that
 * Sample's forward search relies on, so keys built in code must be sorted as well.
 */
#include "anim/PoseTrack.h"

#include <cmath>

#include "anim/JsonObjectReader.h"

namespace busline {
namespace {

std::vector<PoseKey> ReadKeys(const JsonObjectReader& curve, const std::string& channel) {
    std::vector<PoseKey> keys;
    curve.ForEach(channel, false, [&](const Json& j, std::size_t) {
        JsonObjectReader key(j, curve.ctx(), "a pose key", {"t", "value"});
        PoseKey k{key.Required<float>("t"), key.Required<Vec3>("value")};
        // The finite check is needed for NaN, which passes both range comparisons.
        if (!std::isfinite(k.time) || k.time < 0.0f || k.time > 1.0f) {
            key.FailAt("t", "key time must be a normalised time from 0 to 1");
        }
        // Equal times are accepted and make a jump in the curve.
        if (!keys.empty() && k.time < keys.back().time) key.FailAt("t", "key times must not decrease");
        keys.push_back(k);
    });
    // ForEach yields no keys for an absent channel and for an empty array alike; only the second
    // is an error.
    if (curve.Has(channel) && keys.empty()) curve.FailAt(channel, "a pose channel needs at least one key");
    return keys;
}

}  // namespace

Vec3 PoseTrack::Sample(const std::vector<PoseKey>& keys, float t) {
    if (keys.empty()) return Vec3{0.0f};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& a = keys[i - 1];
        const PoseKey& b = keys[i];
        // The first key at or after t ends the segment. With keys at 0.2 and 0.6, t = 0.3 mixes a
        // quarter of the way. Where two keys share a time, that exact time gives the first one's
        // value, and later times start from the second.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span <= 0.0f ? b.value : glm::mix(a.value, b.value, (t - a.time) / span);
    }
    return keys.back().value;
}

PoseTrack PoseTrack::Read(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected a pose as an array of curves, found ") + JsonKind(j));
    PoseTrack track;
    for (std::size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, std::to_string(i));
        JsonObjectReader curve(j[i], ctx, "a pose curve", {"path", "rotation", "position"});
        PoseCurve c;
        c.path = curve.Required<std::string>("path");
        c.rotation = ReadKeys(curve, "rotation");
        c.position = ReadKeys(curve, "position");
        if (c.rotation.empty() && c.position.empty()) ctx.Fail("a pose curve needs \"rotation\" or \"position\" keys");
        track.curves.push_back(std::move(c));
    }
    return track;
}

}  // namespace busline
