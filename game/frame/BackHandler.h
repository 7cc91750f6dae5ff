#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// In a menu screen below the main menu the back key goes straight back to
// `BackSceneName`, without the loading scene.
class BackHandler : public Component {
public:
    std::string BackSceneName = "MainMenu";

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<BackHandler>& t);
};

}  // namespace busline
