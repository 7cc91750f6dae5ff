#pragma once
#include "core/AssetRef.h"
#include "core/Ref.h"

namespace busline {

class Engine;
class GameObject;

// What the main menu and gameplay back handlers share: the back key opens a
// copy of the exit dialog template and closes the open copy again.
class ExitDialogue {
public:
    // Under an exit dialog the game crawls rather than stops.
    static constexpr float kTimeScale = 0.01f;

    // Whether `instance` is an open copy: made and not yet destroyed (a copy
    // its own No button destroyed counts as closed).
    static bool IsOpen(const Ref<GameObject>& instance);
    // The back key: logs it, then closes the open copy or opens a new one.
    static void Toggle(Engine& engine, const TemplateRef& dialogue, Ref<GameObject>& instance);
    // Logs the opening and makes the copy; the copy's own handler slows time.
    static void Open(Engine& engine, const TemplateRef& dialogue, Ref<GameObject>& instance);
    // Time back to normal and the copy gone.
    static void Close(Engine& engine, Ref<GameObject>& instance);
};

}  // namespace busline
