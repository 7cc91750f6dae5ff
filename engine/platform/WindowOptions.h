#pragma once
#include <string>

namespace busline {

enum class GlApi { Core33, Es30 };

struct WindowOptions {
    std::string title = "busline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Not shown (tests and captures).
    bool hidden = false;
    GlApi api = GlApi::Core33;
};

// What happened to the window since the last poll.
struct WindowEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;
};

}  // namespace busline
