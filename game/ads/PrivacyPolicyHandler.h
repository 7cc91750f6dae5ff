#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The dialog of the privacy notice: fills its texts from the advertisement settings.
class PrivacyPolicyHandler : public Component {
public:
    void Start() override;
    void Done();
    void PrivacyButtonPress();

    static void Describe(TypeBuilder<PrivacyPolicyHandler>& t);
};

}  // namespace busline
