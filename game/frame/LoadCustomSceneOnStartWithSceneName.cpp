/*
 * At start, passes the component's own scene name to the linked loader, or logs an error and loads
 * nothing when no loader is linked.
 */
#include "frame/LoadCustomSceneOnStartWithSceneName.h"

#include "core/Engine.h"
#include "frame/ASyncSceneLoader.h"

namespace busline {

void LoadCustomSceneOnStartWithSceneName::Start() {
    if (!Loader) {
        world().engine().log().Error("LoadCustomSceneOnStartWithSceneName on \"" + gameObject().name() + "\" has no Loader");
        return;
    }
    // This is "MainMenu" unless the field was given another name.
    Loader->DemoSceneLoadAsync(SceneName);
}

void LoadCustomSceneOnStartWithSceneName::Describe(TypeBuilder<LoadCustomSceneOnStartWithSceneName>& t) {
    t.Field("SceneName", &LoadCustomSceneOnStartWithSceneName::SceneName).Field("Loader", &LoadCustomSceneOnStartWithSceneName::Loader);
}

}  // namespace busline
