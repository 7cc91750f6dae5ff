#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "frame/vSyncCountType.h"

namespace busline {

// Applies a scene's own frame pacing when the scene starts.
class FrameRate : public Component {
public:
    vSyncCountType vSync = vSyncCountType::DontvSync;
    int TargetFrameRate = 60;

    void Start() override;

    static void Describe(TypeBuilder<FrameRate>& t);
};

}  // namespace busline
