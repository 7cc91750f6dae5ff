#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The splash: loads `SceneToLoad` once its animation has played, plus a
// short beat so the last frame is seen.
class VELMStartLoading : public Component {
public:
    static constexpr float kHoldAfterAnimation = 0.2f;

    std::string SceneToLoad = "MainMenu";
    float AnimationTime = 1.0f;  // seconds of game time

    void Start() override;
    void StartLoading();

    static void Describe(TypeBuilder<VELMStartLoading>& t);
};

}  // namespace busline
