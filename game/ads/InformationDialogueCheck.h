#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// Shows the information notice on the main menu when the advertising layer raised it this
// launch: the first presenter to see the flag clears it and makes the dialog.
class InformationDialogueCheck : public Component {
public:
    TemplateRef InformationDialogue{"InformationDialogue"};

    void Update() override;

    GameObject* dialogue() const { return InformationDialogueInstance.get(); }

    static void Describe(TypeBuilder<InformationDialogueCheck>& t);

private:
    Ref<GameObject> InformationDialogueInstance;
};

}  // namespace busline
