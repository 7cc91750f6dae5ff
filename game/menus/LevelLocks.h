#pragma once
#include <string_view>
#include <vector>

#include "core/Ref.h"

namespace busline {

class Engine;
class GameObject;

// What the level and route screens share: the open count (the first is
// always open), locking the buttons past it, and leaving the screen.
class LevelLocks {
public:
    // The stored count at `key`; a stored 0 counts as 1 and is written back.
    static int OpenCount(std::string_view key);
    // Buttons 0 .. total-1 open below `open`, locked from it on. A missing
    // entry or one without a LevelSelectionButton is an error line naming
    // `screen`.
    static void Apply(Engine& engine, std::string_view screen, const std::vector<Ref<GameObject>>& buttons, int total, int open);
    // Stores the picked level and starts the gameplay scene.
    static void Play(int level);
    static void BackToMainMenu();
};

}  // namespace busline
