#pragma once
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The scene switch used by every menu and gameplay button: the target goes
// into the store and the loading scene takes it from there.
class VELMApplication : public Component {
public:
    // Stores `scene` under "VELMSceneToLoadName" and loads the loading scene.
    static void LoadLevel(std::string_view scene);

    // The scene a loading scene should load: the stored name, or the main
    // menu (with an error line) when the store names no known scene, so a
    // loading screen never waits for ever.
    static std::string SceneToLoadFromStore();

    // For scene bindings, which call operations of components.
    void LoadLevelByName(std::string scene) { LoadLevel(scene); }

    static void Describe(TypeBuilder<VELMApplication>& t);
};

}  // namespace busline
