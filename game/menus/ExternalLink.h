#pragma once
#include <functional>
#include <string>

namespace busline {

class Engine;

// Opens an address outside the game (a store page, the privacy policy) the
// way the platform does it. The platform layer installs the opener; without
// one (headless runs, tests that do not install their own) nothing opens.
class ExternalLink {
public:
    using Opener = std::function<void(const std::string& address)>;

    static void SetOpener(Engine& engine, Opener opener);
    // An empty address opens nothing: the links are settings that may be unset.
    static void Open(Engine& engine, const std::string& address);
};

}  // namespace busline
