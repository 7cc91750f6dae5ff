/*
 * Switches scenes in two steps: LoadLevel stores the target's name and opens the loading scene,
 * which asks SceneToLoadFromStore where to go. The name is stored first so that it is in place
 * when the loading scene starts.
 */
#include "frame/VELMApplication.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"

namespace busline {

void VELMApplication::LoadLevel(std::string_view scene) {
    Progress::SetSceneToLoadName(scene);
    Engine::Current().scenes().LoadScene(SceneNames::Loading);
}

std::string VELMApplication::SceneToLoadFromStore() {
    Engine& engine = Engine::Current();
    const std::string stored = Progress::SceneToLoadName();
    if (engine.scenes().Resolve(stored)) return stored;
    // The log line tells an empty name from an unknown one; the store itself is left as it was.
    const std::string what = stored.empty() ? "is empty" : "names no scene (\"" + stored + "\")";
    engine.log().Error("loading scene: \"" + std::string(Progress::kSceneToLoadName) + "\" " + what + "; loading \"" +
                       std::string(SceneNames::MainMenu) + "\" instead");
    return std::string(SceneNames::MainMenu);
}

void VELMApplication::Describe(TypeBuilder<VELMApplication>& t) { t.Op("LoadLevel", &VELMApplication::LoadLevelByName); }

}  // namespace busline
