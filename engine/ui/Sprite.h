#pragma once
#include <memory>
#include <string>

#include "core/Math.h"

namespace busline {

class AssetDatabase;

enum class SpriteShape { Opaque, Circle };

// A picture for UI images: a shipped file or one drawn by code, by name.
// Built-in names start with "builtin:"; other names are files
// assets/sprites/<name>.png or assets/sprites/<name>.json.
struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Opaque;
    // Path inside the assets folder; empty for built-in sprites.
    std::string file;

    // Alpha at `uv` ((0, 0) bottom-left, (1, 1) top-right). File pixels are not
    // read yet, so file sprites count as opaque.
    float AlphaAt(Vec2 uv) const;

    // Throws LoadError for an unknown built-in name or a missing file.
    static std::shared_ptr<const Sprite> LoadAsset(AssetDatabase& assets, const std::string& name);
    static bool IsBuiltinName(const std::string& name);
};

}  // namespace busline
