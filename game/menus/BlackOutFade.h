#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The menus' black-out look: each time its object is shown, the canvas group
// on it starts opaque and clears over `Duration` seconds. Hiding the object
// afterwards is the BlackOutController's.
class BlackOutFade : public Component {
public:
    float Duration = 0.35f;

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeBuilder<BlackOutFade>& t) { t.Field("Duration", &BlackOutFade::Duration); }
};

}  // namespace busline
