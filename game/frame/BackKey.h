#pragma once
#include <string>
#include <string_view>

namespace busline {

class Engine;

// The device's back key (Escape on a keyboard, B on a gamepad) as the back
// handlers read it, and the direct way back their menus take.
class BackKey {
public:
    static constexpr std::string_view kAction = "Back";

    // Pressed since the previous frame ended, and not taken by a dialog on
    // top closing itself (FocusScope's onCancel).
    static bool WentDown(Engine& engine);
    // Loads `scene` at the end of this frame without the loading scene, so
    // backing out of a menu is instant.
    static void LeaveTo(Engine& engine, const std::string& scene);
};

}  // namespace busline
