#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class ASyncSceneLoader;

// The animated loading scene's starter: hands the stored target to `Loader`.
class LoadCustomSceneOnStart : public Component {
public:
    Ref<ASyncSceneLoader> Loader;

    void Start() override;

    static void Describe(TypeBuilder<LoadCustomSceneOnStart>& t);
};

}  // namespace busline
