/*
 * Leads the player through the tutorial's steps in order. Start() hides the hints and controls and
 * schedules step 0; after the step's delay ShowHelp() reveals it, and TutorialHelpDidCompleted()
 * closes it and schedules the next. The last step, or a skip, ends in AllHelpDone(), which stores
 * that the tutorial was shown and removes it. CurrentHelpToShowShownIndex holds the active step,
 * and finished_ stops late calls.
 */
#include "rewards/TutorialManager.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"

namespace busline {
namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void TutorialManager::Start() {
    // Either a stored mark or a selected level other than 0 rules the tutorial out. Leaving here,
    // before the loop below, keeps the step controls as the scene has them.
    if (OncePerInstall && (world().engine().prefs().GetInt(kShownKey) != 0 || Progress::SelectedLevel() != 0)) {
        finished_ = true;
        if (TutorialUIParent) world().Destroy(*TutorialUIParent);
        world().Destroy(*this);
        return;
    }
    CurrentHelpToShowShownIndex = 0;
    SetActive(TutorialUIParent, true);
    for (const TutorialHelp& step : Tutorial) {
        SetActive(step.HelpGO, false);
        SetActive(step.GoOnCompletion, false);
        SetActive(step.ControlGO, false);
    }
    ScheduleHelpWithIndex(0);
}

void TutorialManager::ScheduleHelpWithIndex(int ind) {
    if (ind < 0 || ind >= static_cast<int>(Tutorial.size())) return;
    // The index moves on at once, while the hint waits for its delay. ShowHelp() takes no argument
    // and reads the index when it runs.
    CurrentHelpToShowShownIndex = ind;
    Invoke("ShowHelp", Tutorial[static_cast<std::size_t>(ind)].Delay);
}

void TutorialManager::ShowHelp() {
    if (finished_ || CurrentHelpToShowShownIndex >= static_cast<int>(Tutorial.size())) return;
    const TutorialHelp& step = Tutorial[static_cast<std::size_t>(CurrentHelpToShowShownIndex)];
    SetActive(step.HelpGO, true);
    SetActive(step.ControlGO, true);
}

void TutorialManager::TutorialHelpDidCompleted(int ind) {
    if (finished_) return;
    const int last = static_cast<int>(Tutorial.size()) - 1;
    // Completing the last step ends the tutorial whichever step is active; there is no check
    // against the current index.
    if (ind == last) {
        AllHelpDone();
        return;
    }
    // Ignores a repeated report or one for another step, so a step is not closed twice.
    if (ind != CurrentHelpToShowShownIndex) return;
    const TutorialHelp& step = Tutorial[static_cast<std::size_t>(ind)];
    // Only the hint goes; the step's control stays visible for the rest of the tutorial.
    SetActive(step.HelpGO, false);
    SetActive(step.GoOnCompletion, true);
    world().engine().log().Info("tutorial: step " + std::to_string(ind + 1) + " of " + std::to_string(Tutorial.size()) + " done");
    ScheduleHelpWithIndex(ind + 1);
}

void TutorialManager::AllHelpDone() {
    if (finished_) return;
    finished_ = true;
    // Drops a ShowHelp() that is still waiting for its delay.
    CancelInvoke();
    // Also reached by skipping, so with OncePerInstall a skipped tutorial does not return either.
    world().engine().prefs().SetInt(kShownKey, 1);
    world().engine().log().Info("tutorial: done");
    if (TutorialUIParent) world().Destroy(*TutorialUIParent);
    // Start() hid these controls. After a skip, those of steps not yet reached would otherwise
    // stay hidden.
    for (const TutorialHelp& step : Tutorial) SetActive(step.ControlGO, true);
    world().Destroy(*this);
}

void TutorialManager::SkipTutorial() {
    world().engine().log().Info("tutorial: skipped");
    AllHelpDone();
}

void TutorialManager::Describe(TypeBuilder<TutorialManager>& t) {
    using M = TutorialManager;
    t.Field("Tutorial", &M::Tutorial)
        .Field("TutorialUIParent", &M::TutorialUIParent)
        .Field("OncePerInstall", &M::OncePerInstall)
        .Op("ScheduleHelpWithIndex", &M::ScheduleHelpWithIndex)
        .Op("ShowHelp", &M::ShowHelp)
        .Op("TutorialHelpDidCompleted", &M::TutorialHelpDidCompleted)
        .Op("AllHelpDone", &M::AllHelpDone)
        .Op("SkipTutorial", &M::SkipTutorial);
}

}  // namespace busline
