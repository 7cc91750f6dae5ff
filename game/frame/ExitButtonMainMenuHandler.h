#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// On the main menu's exit dialog: while it is open the game crawls; No
// closes it, Yes quits the application.
class ExitButtonMainMenuHandler : public Component {
public:
    void Start() override;

    void ExitGameplayNoPressed();
    void ExitGameplayYesPressed();

    static void Describe(TypeBuilder<ExitButtonMainMenuHandler>& t);
};

}  // namespace busline
