#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class CanvasGroup;

// Fades its object's canvas group in or out at `FadeSpeed` alpha per second
// of game time; the group keeps alpha within 0 to 1, so a fade simply rests
// at the end.
class HDK_UIFade : public Component {
public:
    bool TextIn = false;
    bool TextOut = false;
    float FadeSpeed = 1.5f;

    void Start() override;
    void Update() override;
    void FadeIn();
    void FadeOut();

    static void Describe(TypeBuilder<HDK_UIFade>& t);

private:
    Ref<CanvasGroup> Canvas_Group;
};

}  // namespace busline
