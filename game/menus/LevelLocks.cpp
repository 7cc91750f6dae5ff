/*
 * The steps the selection screens share, with no state of their own: OpenCount reads the
 * preference store, Apply carries that count onto the buttons, and Play stores the pick before it
 * asks for the gameplay scene.
 */
#include "menus/LevelLocks.h"

#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"
#include "menus/LevelSelectionButton.h"
#include "store/PreferenceStore.h"

namespace busline {

int LevelLocks::OpenCount(std::string_view key) {
    PreferenceStore& store = Engine::Current().prefs();
    int count = store.GetInt(key);
    if (count == 0) {
        count = 1;
        store.SetInt(key, count);
    }
    return count;
}

void LevelLocks::Apply(Engine& engine, std::string_view screen, const std::vector<Ref<GameObject>>& buttons, int total, int open) {
    for (int i = 0; i < total; ++i) {
        LevelSelectionButton* lock = nullptr;
        // A list that is too short or an empty entry leaves lock null, so it gets its error line
        // and the buttons after it are still set.
        if (i < static_cast<int>(buttons.size()) && buttons[i]) lock = buttons[i]->GetComponent<LevelSelectionButton>();
        if (!lock) {
            engine.log().Error(std::string(screen) + " \"" + engine.scenes().activeSceneName() + "\": level button " + std::to_string(i) +
                               " is missing or has no LevelSelectionButton");
            continue;
        }
        // With total 10 and open 3, buttons 0 to 2 unlock and 3 to 9 lock.
        if (i < open) {
            lock->UnlockButton();
        } else {
            lock->LockButton();
        }
    }
}

void LevelLocks::Play(int level) {
    Progress::SetSelectedLevel(level);
    VELMApplication::LoadLevel(SceneNames::Gameplay);
}

void LevelLocks::BackToMainMenu() { VELMApplication::LoadLevel(SceneNames::MainMenu); }

}  // namespace busline
