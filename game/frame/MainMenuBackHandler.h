#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The main menu's back key opens the exit dialog (a copy of `ExitDialogue`)
// and closes it again; the menu's exit button opens it too.
class MainMenuBackHandler : public Component {
public:
    TemplateRef ExitDialogue;

    void Update() override;
    void GameExitButtonPressed();

    // The open copy, or none.
    GameObject* exitDialogueInstance() const { return ExitDialogueInstance.get(); }

    static void Describe(TypeBuilder<MainMenuBackHandler>& t);

private:
    Ref<GameObject> ExitDialogueInstance;
};

}  // namespace busline
