#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class CanvasGroup;

// Keeps a layer of hints (the tutorial) out of sight while a dialog or a
// result screen has the focus, so nothing is drawn over the dialog on top and
// no hint text runs through it. Needs a CanvasGroup on the same object.
class HiddenUnderDialogs : public Component {
public:
    void Start() override;
    void Update() override;

    bool hidden() const { return hidden_; }

    static void Describe(TypeBuilder<HiddenUnderDialogs>& t);

private:
    void Hide(bool hide);

    Ref<CanvasGroup> group_;
    bool hidden_ = false;
};

}  // namespace busline
