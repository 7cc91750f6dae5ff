#pragma once
#include <string>
#include <string_view>

namespace busline {

class Component;
class Engine;

// What the notice dialogs share.
// The text under `path` of the dialog gets `value`; a missing one is skipped.
void SetText(Component& dialog, std::string_view path, const std::string& value);
// Time back to normal and the dialog gone.
void CloseNotice(Component& dialog);
// A dialog (a focus scope above the menu panels) is answering the keys: a
// raised notice waits for it, so the player meets one dialog at a time.
bool DialogOpen(Engine& engine);

}  // namespace busline
