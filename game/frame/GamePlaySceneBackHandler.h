#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The gameplay scene's back key opens the exit dialog (a copy of
// `ExitDialogue`) and closes it again.
class GamePlaySceneBackHandler : public Component {
public:
    TemplateRef ExitDialogue;

    void Start() override;
    void Update() override;

    // The open copy, or none.
    GameObject* exitDialogueInstance() const { return ExitDialogueInstance.get(); }

    static void Describe(TypeBuilder<GamePlaySceneBackHandler>& t);

private:
    Ref<GameObject> ExitDialogueInstance;
};

}  // namespace busline
