#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// On the gameplay exit dialog: while it is open the game crawls; No closes
// it, Yes leaves the level for the main menu through the loading scene.
class ExitButtonGameplayHandler : public Component {
public:
    // The gameplay settings' main menu, taken at start.
    std::string GameplayExitSceneName;

    void Start() override;

    void ExitGameplayNoPressed();
    void ExitGameplayYesPressed();

    static void Describe(TypeBuilder<ExitButtonGameplayHandler>& t);
};

}  // namespace busline
