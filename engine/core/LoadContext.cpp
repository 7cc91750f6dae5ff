/*
 * Joins the pushed segments into a position such as /a/b and puts it in thrown load errors.
 */
#include "core/LoadContext.h"

namespace busline {

std::string LoadContext::Path() const {
    if (path_.empty()) return "/";
    std::string p;
    for (const auto& s : path_) p += "/" + s;
    return p;
}

void LoadContext::Fail(const std::string& message) const { throw LoadError(file_ + ": " + Path() + ": " + message); }

}  // namespace busline
