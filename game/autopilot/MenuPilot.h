#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class RandomCardGiftGenerator;

// Walks the menus as a player would, by button presses: claims the daily
// reward when one is due, closes the dialogs in the way, presses play,
// picks the stored level and starts it; in the gameplay scene it only takes
// a gift card when the cards are shown. The driving is the Autopilot's.
class MenuPilot : public Component {
public:
    // Game seconds between two presses, so each screen settles first.
    float pressInterval = 0.5f;

    const std::string& lastPress() const { return lastPress_; }

    void Update() override;
    static void Describe(TypeBuilder<MenuPilot>& t);

private:
    bool Press(const std::string& path);
    bool MainMenu();
    bool LevelSelection();
    bool GiftCards();

    std::string scene_;
    Ref<RandomCardGiftGenerator> gifts_;
    double nextPress_ = 0.0;
    std::string lastPress_;
};

}  // namespace busline
