#pragma once
#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Presses the button on its object when the bound input action goes down
// ("Door", "Headlights" ...). Works only while the button is shown, so one
// key can serve two buttons that never show together; not in the frame the
// button appears (P pauses, and the pause screen's P resumes only on the next
// press); and, while a dialog is on top (FocusScope), only inside it.
class KeyShortcut final : public Component {
public:
    std::string action;

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeBuilder<KeyShortcut>& t) { t.Field("action", &KeyShortcut::action); }

private:
    std::int64_t shownFrame_ = -1;
};

}  // namespace busline
