#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ApplicationBrand.h"

namespace busline {

class Engine;
class GameObject;

// The main menu's rate-us dialog, the start button to the level selection
// scene and the link buttons.
class MainMenuButtons : public Component {
public:
    static constexpr const char* kRateUsDialogueName = "RateUsDialogue";

    // Found by name at start when not set.
    Ref<GameObject> RateusDialogue;
    // Copied from the advertising layer at start.
    ApplicationBrand Brand;
    // The store's details-page address; the package identifier follows it.
    std::string StoreDetailsURL;

    void Start() override;

    void CloseRateUs();
    void RateUsButtonClick();
    void StartButtonPressed();
    void ShowGameCompleteAd();
    void MoreAppsButtonClick();
    void MoreAppsCBButtonClick();
    void PrivacyPolicyButtonPress();
    void FBButtonClick();
    void TwitterButtonClick();
    void GPlusButtonClick();

    // How many times a MainMenuButtons has started in this run.
    static int& MainMenuDisplayCount(Engine& engine);
    // The rate-us rule: never on the first start of a run, then on the 2nd,
    // 4th, 7th, 10th ... (`shownBefore` starts counted so far).
    static bool ShowsRateUs(int shownBefore);

    static void Describe(TypeBuilder<MainMenuButtons>& t);

private:
    void Open(const std::string& address);
};

}  // namespace busline
