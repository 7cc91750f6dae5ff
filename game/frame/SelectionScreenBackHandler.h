#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The selection screens' back key: straight back to the main menu, without
// the loading scene.
class SelectionScreenBackHandler : public Component {
public:
    std::string MainMenuSceneName = "MainMenu";

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<SelectionScreenBackHandler>& t);
};

}  // namespace busline
