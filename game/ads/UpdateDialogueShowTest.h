#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// Shows the update notice on the main menu when the advertising layer raised it this
// launch: the first presenter to see the flag clears it and makes the dialog.
class UpdateDialogueShowTest : public Component {
public:
    TemplateRef UpdateDialogue{"UpdateDialogue"};

    void Update() override;

    GameObject* dialogue() const { return UpdateDialogueInstance.get(); }

    static void Describe(TypeBuilder<UpdateDialogueShowTest>& t);

private:
    Ref<GameObject> UpdateDialogueInstance;
};

}  // namespace busline
