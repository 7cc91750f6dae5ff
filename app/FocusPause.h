#pragma once

namespace busline {

class Engine;

// The window lost the focus: a level being played opens its pause screen, so
// the bus, the timer and the passengers wait for the player. Menus, and a
// level already under a dialog or screen, have nothing to pause.
void PauseOnFocusLoss(Engine& engine);

}  // namespace busline
