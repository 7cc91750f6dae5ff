#pragma once
#include <string_view>

namespace busline {

// The scenes the game's own code loads by name (assets/scenes/scenes.json).
struct SceneNames {
    static constexpr std::string_view Splash = "Splash";
    static constexpr std::string_view MainMenu = "MainMenu";
    static constexpr std::string_view LevelSelection = "LevelSelection";
    static constexpr std::string_view Gameplay = "Gameplay";
    // The main menu's route choice spells the gameplay scene this way; the
    // scene list carries it as an alias of "Gameplay".
    static constexpr std::string_view GamePlayRouteChoice = "GamePlay";
    static constexpr std::string_view ProductPurchase = "ProductPurchase";
    // Every hand-over between menus and gameplay passes through this scene.
    static constexpr std::string_view Loading = "VELMInGameLoadingAnimated";
};

}  // namespace busline
