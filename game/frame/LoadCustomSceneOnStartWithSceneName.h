#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class ASyncSceneLoader;

// Like LoadCustomSceneOnStart, but loads its own `SceneName` instead of the
// stored target.
class LoadCustomSceneOnStartWithSceneName : public Component {
public:
    std::string SceneName = "MainMenu";
    Ref<ASyncSceneLoader> Loader;

    void Start() override;

    static void Describe(TypeBuilder<LoadCustomSceneOnStartWithSceneName>& t);
};

}  // namespace busline
