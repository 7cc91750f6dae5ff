#pragma once
#include "core/Component.h"

namespace busline {

// The plain loading scene: loads the stored target at once.
class VELMInGameLoading : public Component {
public:
    void Start() override;
};

}  // namespace busline
