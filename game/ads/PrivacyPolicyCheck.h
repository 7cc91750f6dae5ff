#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// Shows the privacy notice on the main menu when the advertising layer raised it this
// launch: the first presenter to see the flag clears it and makes the dialog.
class PrivacyPolicyCheck : public Component {
public:
    TemplateRef PrivacyDialogue{"PrivacyDialogue"};

    void Update() override;

    GameObject* dialogue() const { return PrivacyDialogueInstance.get(); }

    static void Describe(TypeBuilder<PrivacyPolicyCheck>& t);

private:
    Ref<GameObject> PrivacyDialogueInstance;
};

}  // namespace busline
