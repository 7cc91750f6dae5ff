#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The dialog of the information notice: fills its texts from the advertisement settings.
class InformationDialogueHandler : public Component {
public:
    void Start() override;
    void DoneInformation();

    static void Describe(TypeBuilder<InformationDialogueHandler>& t);
};

}  // namespace busline
