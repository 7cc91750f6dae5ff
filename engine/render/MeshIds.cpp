/*
 * Gives each new mesh name the next index in names_ as its id, and known names their old one.
 */
#include "render/MeshIds.h"

namespace busline {

MeshId MeshIds::Of(const std::string& name) {
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    const auto id = static_cast<MeshId>(names_.size());
    names_.push_back(name);
    ids_.emplace(name, id);
    return id;
}

}  // namespace busline
