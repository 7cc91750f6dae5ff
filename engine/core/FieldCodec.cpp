/*
 * Holds the longer JSON decoders, for floats, object ids and colours. They report bad input
 * through LoadContext::Fail and rely on it not returning, since the lines after a failed check use
 * the value as if it were good.
 */
#include "core/FieldCodec.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace busline {

float FiniteFloat(const Json& j, LoadContext& ctx, const std::string& what) {
    if (!j.is_number()) ctx.Fail("expected " + what + ", found " + JsonKind(j));
    const double v = j.get<double>();
    // Tested as a double before narrowing, because converting a value beyond float range is
    // undefined: 1e39 fails here, while 1e-60 passes and becomes 0.
    if (!std::isfinite(v) || std::abs(v) > FLT_MAX) ctx.Fail(what + " out of range: " + j.dump());
    return static_cast<float>(v);
}

GameObject& ResolveObjectRef(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail(std::string("expected an object id (string), found ") + JsonKind(j));
    const std::string id = j.get<std::string>();
    GameObject* object = ctx.ResolveObject(id);
    if (!object) ctx.Fail("no object with id \"" + id + "\" in this file");
    return *object;
}

void LoadColor(Color& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.get<std::string>();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("a colour string must look like #RRGGBB or #RRGGBBAA");
        // Two hex digits give 0 to 255, scaled to 0 to 1: "#FF8000" becomes 1, 128/255 (about
        // 0.502), 0, with alpha 1.
        auto channel = [&s](std::size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    // Alpha starts at 1 so that a three-element array is opaque.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        c[i] = FiniteFloat(j[i], ctx, "a number for colour channel " + std::to_string(i));
    }
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace busline
