#pragma once
#include <string>

namespace busline {

class Engine;

// Whether the update, privacy and information notices are due this launch,
// decided once the advertisement settings are in; the presenters on the main
// menu show what is raised.
class AdNotices {
public:
    static void Decide(Engine& engine);
    // The installed version as a number: the leading decimal of the version
    // text ("1.2.3" reads 1.2); 0 when it has none.
    static float InstalledVersion(const std::string& versionText);
    // The information notice's key part: the version as the document's
    // number prints ("1.5", "2").
    static std::string VersionText(float version);
};

}  // namespace busline
