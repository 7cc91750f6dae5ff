/*
 * Turns a sprite name into a shared, read-only Sprite. LoadAsset hands the asset cache a loader
 * that takes prefixed names from the built-in table and looks for others as files under sprites; a
 * name found in neither way throws LoadError. Only the file's path is recorded here, its contents
 * are not read. AlphaAt answers hit tests from the shape alone.
 */
#include "ui/Sprite.h"

#include <string_view>

#include "core/AssetDatabase.h"

namespace busline {
namespace {
constexpr std::string_view kBuiltinPrefix = "builtin:";

// The defaults let a table row give only what differs: a name by itself is an opaque sprite
// without a border.
struct BuiltinSprite {
    std::string_view name;
    SpriteShape shape = SpriteShape::Opaque;
    float border = 0.0f;  // sprite pixels on every side; 0 for pictures that do not slice
};
// Shapes first, then the HUD's icons (their pictures are drawn in engine/gfx).
constexpr BuiltinSprite kBuiltins[] = {
    {"builtin:white"},
    {"builtin:circle", SpriteShape::Circle},
    {"builtin:rounded", SpriteShape::Opaque, 16.0f},
    {"builtin:rounded-outline", SpriteShape::Opaque, 16.0f},
    {"builtin:shadow", SpriteShape::Opaque, 24.0f},
    {"builtin:glow", SpriteShape::Circle},
    {"builtin:ring", SpriteShape::Circle},
    {"builtin:knob", SpriteShape::Circle},
    {"builtin:checkmark"},
    {"builtin:arrow"},
    {"builtin:fuel"},
    {"builtin:wrench"},
    {"builtin:wash"},
    {"builtin:rest"},
    {"builtin:mood-happy", SpriteShape::Circle},
    {"builtin:mood-neutral", SpriteShape::Circle},
    {"builtin:mood-sad", SpriteShape::Circle},
    {"builtin:key"},
    {"builtin:headlight"},
    {"builtin:indicator-left"},
    {"builtin:indicator-right"},
    {"builtin:hazard"},
    {"builtin:camera"},
    {"builtin:reset"},
    {"builtin:door"},
    {"builtin:coin", SpriteShape::Circle},
    {"builtin:star"},
    {"builtin:pause"},
    {"builtin:steering-wheel", SpriteShape::Circle},
    {"builtin:pedal-accelerator"},
    {"builtin:pedal-brake"},
    {"builtin:arrow-left"},
    {"builtin:arrow-right"},
    {"builtin:tilt"},
    {"builtin:bus-arrow"},
    {"builtin:pickup"},
    {"builtin:dropoff"},
    {"builtin:clock"},
    {"builtin:stick-base", SpriteShape::Circle},
    {"builtin:diamond"},
    {"builtin:gift"},
};
// The result points into the constant table, so it stays valid for the whole run; null means the
// name is not listed.
const BuiltinSprite* FindBuiltin(std::string_view name) {
    for (const auto& b : kBuiltins) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

// Joins the names with commas for the error message, so a misspelt name is answered with the valid
// ones.
std::string BuiltinList() {
    std::string list;
    for (const auto& b : kBuiltins) list += (list.empty() ? "" : ", ") + std::string(b.name);
    return list;
}

// Filled in while still mutable, then returned as a pointer to const, because the holders share
// one object.
std::shared_ptr<const Sprite> Make(std::string name, SpriteShape shape, std::string file, float border = 0.0f) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->shape = shape;
    sprite->file = std::move(file);
    sprite->border = Vec4(border);
    return sprite;
}
}  // namespace

float Sprite::AlphaAt(Vec2 uv) const {
    // The circle touches the edges of the unit square: (0, 0.5) is exactly 0.5 from the centre and
    // counts, while the corner (0, 0) is about 0.71 away and does not.
    if (shape == SpriteShape::Circle) return glm::length(uv - Vec2(0.5f)) <= 0.5f ? 1.0f : 0.0f;
    return 1.0f;
}

// The views refer to string literals, so callers may keep them without copying.
std::vector<std::string_view> Sprite::BuiltinNames() {
    std::vector<std::string_view> names;
    for (const auto& b : kBuiltins) names.push_back(b.name);
    return names;
}

// Tests the prefix only, so it is also true for a built-in name that does not exist.
bool Sprite::IsBuiltinName(const std::string& name) { return name.starts_with(kBuiltinPrefix); }

std::shared_ptr<const Sprite> Sprite::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<Sprite>(name, [&]() -> std::shared_ptr<const Sprite> {
        if (IsBuiltinName(name)) {
            const BuiltinSprite* builtin = FindBuiltin(name);
            // A prefixed name does not fall back to the files.
            if (!builtin) throw LoadError("no built-in sprite \"" + name + "\" (there are " + BuiltinList() + ")");
            return Make(name, builtin->shape, "", builtin->border);
        }
        // Called only for its check, before either file is looked for; the result is dropped.
        assets.Resolve("sprites/" + name + ".png");  // throws for names that leave the assets folder
        // The .png wins when both exist. Sprites from files are opaque with no border, so AlphaAt
        // gives 1 all over them, whatever the picture holds.
        for (const char* ext : {".png", ".json"}) {
            const std::string file = "sprites/" + name + ext;
            if (assets.Exists(file)) return Make(name, SpriteShape::Opaque, file);
        }
        throw LoadError("no sprite \"" + name + "\": neither " + (assets.root() / "sprites" / (name + ".png")).string() + " nor .json exists");
    });
}

}  // namespace busline
