#include "ui/Sprite.h"

#include <array>
#include <string_view>

#include "core/AssetDatabase.h"

namespace busline {
namespace {
constexpr std::string_view kBuiltinPrefix = "builtin:";

struct BuiltinSprite {
    std::string_view name;
    SpriteShape shape;
};
constexpr std::array<BuiltinSprite, 6> kBuiltins{{
    {"builtin:white", SpriteShape::Opaque},
    {"builtin:circle", SpriteShape::Circle},
    {"builtin:rounded", SpriteShape::Opaque},
    {"builtin:knob", SpriteShape::Circle},
    {"builtin:checkmark", SpriteShape::Opaque},
    {"builtin:arrow", SpriteShape::Opaque},
}};

const BuiltinSprite* FindBuiltin(std::string_view name) {
    for (const auto& b : kBuiltins) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

std::string BuiltinList() {
    std::string list;
    for (const auto& b : kBuiltins) list += (list.empty() ? "" : ", ") + std::string(b.name);
    return list;
}

std::shared_ptr<const Sprite> Make(std::string name, SpriteShape shape, std::string file) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->shape = shape;
    sprite->file = std::move(file);
    return sprite;
}
}  // namespace

float Sprite::AlphaAt(Vec2 uv) const {
    if (shape == SpriteShape::Circle) return glm::length(uv - Vec2(0.5f)) <= 0.5f ? 1.0f : 0.0f;
    return 1.0f;
}

bool Sprite::IsBuiltinName(const std::string& name) { return name.starts_with(kBuiltinPrefix); }

std::shared_ptr<const Sprite> Sprite::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<Sprite>(name, [&]() -> std::shared_ptr<const Sprite> {
        if (IsBuiltinName(name)) {
            const BuiltinSprite* builtin = FindBuiltin(name);
            if (!builtin) throw LoadError("no built-in sprite \"" + name + "\" (there are " + BuiltinList() + ")");
            return Make(name, builtin->shape, "");
        }
        assets.Resolve("sprites/" + name + ".png");  // throws for names that leave the assets folder
        for (const char* ext : {".png", ".json"}) {
            const std::string file = "sprites/" + name + ext;
            if (assets.Exists(file)) return Make(name, SpriteShape::Opaque, file);
        }
        throw LoadError("no sprite \"" + name + "\": neither " + (assets.root() / "sprites" / (name + ".png")).string() + " nor .json exists");
    });
}

}  // namespace busline
