#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// A pop-up (coins or XP gained) that hides itself a moment after it is shown,
// the way its short animation would end.
class HideAfterShown : public Component {
public:
    float seconds = 1.5f;

    void OnEnable() override { Invoke("Hide", seconds); }
    void OnDisable() override { CancelInvoke("Hide"); }
    void Hide();

    static void Describe(TypeBuilder<HideAfterShown>& t) {
        t.Field("seconds", &HideAfterShown::seconds).Op("Hide", &HideAfterShown::Hide);
    }
};

}  // namespace busline
