/*
 * At start, fetches the target scene's name through VELMApplication and passes it to the linked
 * loader, or logs an error and loads nothing when no loader is linked.
 */
#include "frame/LoadCustomSceneOnStart.h"

#include "core/Engine.h"
#include "frame/ASyncSceneLoader.h"
#include "frame/VELMApplication.h"

namespace busline {

void LoadCustomSceneOnStart::Start() {
    if (!Loader) {
        world().engine().log().Error("LoadCustomSceneOnStart on \"" + gameObject().name() + "\" has no Loader");
        return;
    }
    Loader->DemoSceneLoadAsync(VELMApplication::SceneToLoadFromStore());
}

void LoadCustomSceneOnStart::Describe(TypeBuilder<LoadCustomSceneOnStart>& t) { t.Field("Loader", &LoadCustomSceneOnStart::Loader); }

}  // namespace busline
