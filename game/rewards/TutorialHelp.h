#pragma once
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// One step of a tutorial: the hint shown, the control it is about (hidden
// until its step), what to show once it is done, and the wait before the
// hint appears.
struct TutorialHelp {
    Ref<GameObject> HelpGO;
    Ref<GameObject> ControlGO;
    Ref<GameObject> GoOnCompletion;
    float Delay = 0.0f;

    static void Describe(RecordBuilder<TutorialHelp>& r) {
        r.Field("HelpGO", &TutorialHelp::HelpGO)
            .Field("ControlGO", &TutorialHelp::ControlGO)
            .Field("GoOnCompletion", &TutorialHelp::GoOnCompletion)
            .Field("Delay", &TutorialHelp::Delay);
    }
};

}  // namespace busline
