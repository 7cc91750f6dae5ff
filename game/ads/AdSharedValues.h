#pragma once
#include <string>
#include <vector>

#include "ads/AdSettingsDocument.h"

namespace busline {

class Engine;

// What the settings documents deliver to the rest of the advertising layer
// and to the notices: the icons, and the three notices' texts and switches.
// One copy per run.
struct AdSharedValues {
    std::vector<IconAd> Icons;
    float DelayPerIconAd = 5.0f;

    bool ShouldShowUpdateDialogue = false;
    bool ShouldShowPrivacyDialogue = false;
    bool ShouldShowInformationDialogue = false;
    std::string InformationDialogueText;
    std::string InformationDialogueHeading;
    float InformationDialogueVersion = 0.0f;
    float UpdateDialogueVersion = 0.0f;
    std::string UpdateDialogueText;
    int UpdateDialogueSkipCount = 0;
    std::string PrivacyDialogueText;
    std::string PrivacyDialogueURL;

    // Raised once per launch by the notice decision, consumed by a presenter.
    bool WillShowInformationDialogue = false;
    bool WillShowPrivacyDialogue = false;
    bool WillShowUpdateDialogueOnMainMenu = false;

    static AdSharedValues& Of(Engine& engine);
};

}  // namespace busline
