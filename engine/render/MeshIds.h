#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace busline {

using MeshId = std::uint32_t;

// Small integer handles for mesh names, handed out in the order names are
// first seen and never reused, so a frame sorts and looks up meshes by number
// instead of by string.
class MeshIds {
public:
    MeshId Of(const std::string& name);
    const std::string& Name(MeshId id) const { return names_[id]; }
    std::size_t size() const { return names_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, MeshId, Hash, std::equal_to<>> ids_;
    std::vector<std::string> names_;
};

}  // namespace busline
