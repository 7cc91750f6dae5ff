/*
 * Tracks the dialog through a reference the caller owns: Toggle tests it with IsOpen, then Close
 * destroys that copy or Open stores a new one in it.
 */
#include "frame/ExitDialogue.h"

#include "core/Engine.h"
#include "core/GameObject.h"

namespace busline {

bool ExitDialogue::IsOpen(const Ref<GameObject>& instance) { return instance && !instance->destroyPending(); }

void ExitDialogue::Toggle(Engine& engine, const TemplateRef& dialogue, Ref<GameObject>& instance) {
    engine.log().Info("Escape Button Pressed");
    if (IsOpen(instance)) {
        Close(engine, instance);
    } else {
        Open(engine, dialogue, instance);
    }
}

void ExitDialogue::Open(Engine& engine, const TemplateRef& dialogue, Ref<GameObject>& instance) {
    engine.log().Info("Instantiating Exit Dialogue");
    instance = engine.scenes().Instantiate(dialogue);
}

void ExitDialogue::Close(Engine& engine, Ref<GameObject>& instance) {
    engine.clock().setTimeScale(1.0f);
    // Dereferences `instance`, so it must be set; Toggle makes sure of that through IsOpen.
    engine.world().Destroy(*instance);
    engine.log().Info("Destroy Exit Dialogue");
}

}  // namespace busline
