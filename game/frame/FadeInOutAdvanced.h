#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class CanvasGroup;
class HDK_UIFade;

// A blinking panel: after `StartDelay` it fades in, stays `VisibleDuration`,
// fades out and comes back after `FadeDuration`, `Count` times in all (at
// least once). Needs an HDK_UIFade on its object.
class FadeInOutAdvanced : public Component {
public:
    float StartDelay = 1.0f;
    float VisibleDuration = 2.0f;
    float FadeDuration = 1.0f;
    bool SelfDestructAfter = false;
    int Count = 0;

    void Start() override;
    void FadeInOut();
    void FadeOutIn();
    int shownCount() const { return currentCount; }

    static void Describe(TypeBuilder<FadeInOutAdvanced>& t);

private:
    Ref<CanvasGroup> Canvas_Group;
    Ref<HDK_UIFade> Fade;
    int currentCount = 0;
};

}  // namespace busline
