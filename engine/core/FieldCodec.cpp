#include "core/FieldCodec.h"

#include <cstdlib>

namespace busline {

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
        auto channel = [&s](std::size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("colour channel " + std::to_string(i) + " is not a number");
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace busline
