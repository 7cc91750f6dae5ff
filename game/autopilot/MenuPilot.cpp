/*
 * Sends at most one button press per interval, choosing it from the active scene's name and from
 * which objects are shown in the hierarchy. Update waits for nextPress_, hands over to one routine
 * for the scene, and restarts the wait only if that routine reports a press, so a failed attempt
 * is repeated on the next frame.
 */
#include "autopilot/MenuPilot.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "rewards/DailyRewardDialogueHandler.h"
#include "rewards/RandomCardGiftGenerator.h"
#include "ui/Button.h"

namespace busline {
namespace {
const std::string kMenu = "MainMenuCanvas/";
bool Shown(GameObject* object) { return object && object->activeInHierarchy() && !object->destroyPending(); }
}  // namespace

// Returns false without side effects when the object is missing, hidden, about to be destroyed or
// not interactable, which lets callers chain paths with || and stop at the first that works.
bool MenuPilot::Press(const std::string& path) {
    GameObject* object = world().Find(path);
    if (!Shown(object)) return false;
    Button* button = object->GetComponent<Button>();
    if (!button || !button->IsInteractable()) return false;
    world().engine().log().Info("menu pilot: pressing " + path);
    lastPress_ = path;
    button->Press();
    return true;
}

void MenuPilot::Update() {
    Engine& engine = world().engine();
    const std::string& scene = engine.scenes().activeSceneName();
    if (scene != scene_) {
        scene_ = scene;
        // Looked up once per scene; GiftCards checks later whether it is active.
        gifts_ = world().FindObjectOfType<RandomCardGiftGenerator>(true);
        nextPress_ = engine.clock().unscaledTime() + pressInterval;
    }
    // Unscaled: the result screens slow the game to a crawl.
    if (engine.clock().unscaledTime() < nextPress_) return;
    bool pressed = false;
    if (scene == "MainMenu") {
        pressed = MainMenu();
    } else if (scene == "LevelSelection") {
        pressed = LevelSelection();
    } else if (scene == "ProductPurchase") {
        pressed = Press("ProductPurchaseCanvas/Back");
    } else if (gifts_) {
        pressed = GiftCards();
    }
    if (pressed) nextPress_ = engine.clock().unscaledTime() + pressInterval;
}

bool MenuPilot::MainMenu() {
    // While this dialogue exists the function returns here even if neither button can be pressed,
    // so nothing behind it gets pressed.
    if (auto* daily = world().FindObjectOfType<DailyRewardDialogueHandler>(); daily && !daily->gameObject().destroyPending())
        return Press("DailyRewardDialogue/Card/Claim") || Press("DailyRewardDialogue/Card/Close");
    if (Press("MainMenuExitDialogue/Card/No")) return true;
    if (Press(kMenu + "RateUsDialogue/Card/Later")) return true;
    if (Press(kMenu + "SettingsDialog/Card/Close")) return true;
    if (Press(kMenu + "VehicleSelection/NotEnoughCoins/Card/Ok")) return true;
    if (Press(kMenu + "VehicleSelection/PaintPicker/Card/Cancel")) return true;
    return Press(kMenu + "LevelSelection/Level Picker") || Press(kMenu + "VehicleSelection/Card/CarMenu/Select") ||
           Press(kMenu + "MainMenu/Play");
}

bool MenuPilot::LevelSelection() {
    // The stored level, as far as it is unlocked.
    const int unlocked = std::max(1, Progress::UnlockedLevelsCount());
    const int level = std::clamp(Progress::SelectedLevel(), 0, unlocked - 1);
    const std::string button = "LevelSelectionCanvas/Levels/Level " + std::to_string(level + 1);
    // The first pass picks the level; on the next one lastPress_ matches, so Play is pressed
    // instead of the same level again.
    if (lastPress_ != button && Press(button)) return true;
    return Press("LevelSelectionCanvas/Play");
}

bool MenuPilot::GiftCards() {
    if (!gifts_ || !gifts_->gameObject().activeInHierarchy()) return false;
    // Two stages on separate passes: take the first shown card that has a button, then, once
    // given() is true, press the done button.
    if (!gifts_->given()) {
        for (const auto& card : gifts_->Buttons)
            if (card && Shown(card.get()) && card->GetComponent<Button>()) {
                world().engine().log().Info("menu pilot: taking a gift card");
                card->GetComponent<Button>()->Press();
                return true;
            }
        return false;
    }
    if (gifts_->DoneButton && Shown(gifts_->DoneButton.get()) && gifts_->DoneButton->GetComponent<Button>()) {
        gifts_->DoneButton->GetComponent<Button>()->Press();
        return true;
    }
    return false;
}

void MenuPilot::Describe(TypeBuilder<MenuPilot>& t) { t.Field("pressInterval", &MenuPilot::pressInterval); }

}  // namespace busline
