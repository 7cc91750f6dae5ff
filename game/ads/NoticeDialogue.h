#pragma once
#include <string>
#include <string_view>

namespace busline {

class Component;

// What the notice dialogs share.
// The text under `path` of the dialog gets `value`; a missing one is skipped.
void SetText(Component& dialog, std::string_view path, const std::string& value);
// Time back to normal and the dialog gone.
void CloseNotice(Component& dialog);

}  // namespace busline
