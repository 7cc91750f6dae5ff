/*
 * Loads straight from Start; SceneToLoadFromStore already replaces an unusable name with the main
 * menu.
 */
#include "frame/VELMInGameLoading.h"

#include "core/Engine.h"
#include "frame/VELMApplication.h"

namespace busline {

void VELMInGameLoading::Start() { world().engine().scenes().LoadScene(VELMApplication::SceneToLoadFromStore()); }

}  // namespace busline
