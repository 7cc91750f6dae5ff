#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace busline {

class AssetDatabase;

enum class SpriteShape { Opaque, Circle };

// Pixels made at run time (a downloaded picture): RGBA8, the bottom row first.
struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture for UI images: a shipped file or one drawn by code, by name.
// Built-in names start with "builtin:"; other names are files
// assets/sprites/<name>.png or assets/sprites/<name>.json.
struct Sprite {
    // Built-in sprites measure this many sprite pixels a side, whatever size
    // they are drawn at; borders are given in these pixels.
    static constexpr float kBuiltinPixels = 64.0f;

    std::string name;
    SpriteShape shape = SpriteShape::Opaque;
    // Path inside the assets folder; empty for built-in sprites.
    std::string file;
    // The edges a sliced image keeps unstretched: left, bottom, right, top,
    // in sprite pixels. All zero: the sprite does not slice.
    Vec4 border{0.0f};
    // Set for pictures made at run time; drawn as they are.
    std::shared_ptr<const SpritePicture> picture;

    bool sliceable() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }

    // Alpha at `uv` ((0, 0) bottom-left, (1, 1) top-right). File pixels are not
    // read yet, so file sprites count as opaque.
    float AlphaAt(Vec2 uv) const;

    // Throws LoadError for an unknown built-in name or a missing file.
    static std::shared_ptr<const Sprite> LoadAsset(AssetDatabase& assets, const std::string& name);
    static bool IsBuiltinName(const std::string& name);
    // Every built-in name, for whoever draws them.
    static std::vector<std::string_view> BuiltinNames();
};

}  // namespace busline
