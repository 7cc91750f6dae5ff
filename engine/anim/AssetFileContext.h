#pragma once
#include "core/LoadContext.h"

namespace busline {

// Reading context for a standalone data file: paths for errors, no scene
// objects to resolve.
class AssetFileContext final : public LoadContext {
public:
    using LoadContext::LoadContext;
    GameObject* ResolveObject(const std::string&) const override { return nullptr; }
};

}  // namespace busline
