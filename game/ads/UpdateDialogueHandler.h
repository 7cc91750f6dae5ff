#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The dialog of the update notice: fills its texts from the advertisement settings.
class UpdateDialogueHandler : public Component {
public:
    void Start() override;
    void Done();
    void NotNowButtonPressed();
    void UpdateButtonPress();

    static void Describe(TypeBuilder<UpdateDialogueHandler>& t);
};

}  // namespace busline
