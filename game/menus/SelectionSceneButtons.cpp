/*
 * Shows one of several button layouts and hands its buttons to LevelLocks with the stored level
 * total and the open count. Start runs in a fixed order: pick the style, read the total, collect
 * that many buttons, then apply the locks. Presses afterwards only change or use sLevelNo, which
 * Next passes to LevelLocks.
 */
#include "menus/SelectionSceneButtons.h"

#include <algorithm>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"
#include "menus/LevelLocks.h"

namespace busline {

void SelectionSceneButtons::Start() {
    SelectedLevelButtonStyle = VELMGameplaySettings::getButtonsTypeInLevelSelectionIndex();
    // An empty list counts as not used too, since none_of is true for it.
    NotUsed = std::none_of(LevelButtonStyleParents.begin(), LevelButtonStyleParents.end(), [](const auto& p) { return bool(p); });
    if (NotUsed) return;
    // A style that cannot be shown ends the setup here, because CollectButtons reads the parent
    // set by ShowSelectedStyle.
    if (!ShowSelectedStyle()) return;
    TotalLevels = Progress::TotalLevels();
    world().engine().log().Info("Getting Total Levels " + std::to_string(TotalLevels));
    UnlockedLevelsCount = LevelLocks::OpenCount(Progress::kUnlockedLevelsCount);
    CollectButtons();
    LevelLocks::Apply(world().engine(), "SelectionSceneButtons", LevelButtons, TotalLevels, UnlockedLevelsCount);
}

bool SelectionSceneButtons::ShowSelectedStyle() {
    for (const auto& parent : LevelButtonStyleParents) {
        // Hidden before the index is checked, so after a bad style number no layout is showing.
        if (parent) parent->SetActive(false);
    }
    const int style = SelectedLevelButtonStyle;
    // With three parents, styles 0 to 2 pass if their entry is filled; 3 or -1 is logged as an
    // error.
    if (style < 0 || style >= static_cast<int>(LevelButtonStyleParents.size()) || !LevelButtonStyleParents[style]) {
        world().engine().log().Error("SelectionSceneButtons: the gameplay settings pick button style " + std::to_string(style) +
                                     ", which LevelButtonStyleParents does not give");
        return false;
    }
    LevelButtonsParent = LevelButtonStyleParents[style];
    LevelButtonsParent->SetActive(true);
    return true;
}

void SelectionSceneButtons::CollectButtons() {
    // A negative total is raised to 0 first, as the cast would turn it into a huge size.
    LevelButtons.assign(static_cast<std::size_t>(std::max(TotalLevels, 0)), nullptr);
    const auto& children = LevelButtonsParent->transform().children();
    // With 10 levels and 8 children, slots 8 and 9 stay empty; with 12 children the last two are
    // left out.
    for (std::size_t i = 0; i < LevelButtons.size() && i < children.size(); ++i) LevelButtons[i] = &children[i]->gameObject();
}

// Only remembers the choice. Next without a choice plays the number sLevelNo already holds, 0 by
// default.
void SelectionSceneButtons::LevelDidSelected(int no) { sLevelNo = no; }

void SelectionSceneButtons::NextButtonPressed() { LevelLocks::Play(sLevelNo); }

void SelectionSceneButtons::BackButtonPress() { LevelLocks::BackToMainMenu(); }

void SelectionSceneButtons::Describe(TypeBuilder<SelectionSceneButtons>& t) {
    t.Field("sLevelNo", &SelectionSceneButtons::sLevelNo)
        .Field("TotalLevels", &SelectionSceneButtons::TotalLevels)
        .Field("LevelButtonsParent", &SelectionSceneButtons::LevelButtonsParent)
        .Field("LevelButtons", &SelectionSceneButtons::LevelButtons)
        .Field("UnlockedLevelsCount", &SelectionSceneButtons::UnlockedLevelsCount)
        .Field("LevelButtonStyleParents", &SelectionSceneButtons::LevelButtonStyleParents)
        .Field("SelectedLevelButtonStyle", &SelectionSceneButtons::SelectedLevelButtonStyle)
        .Field("NotUsed", &SelectionSceneButtons::NotUsed)
        .Op("LevelDidSelected", &SelectionSceneButtons::LevelDidSelected)
        .Op("NextButtonPressed", &SelectionSceneButtons::NextButtonPressed)
        .Op("BackButtonPress", &SelectionSceneButtons::BackButtonPress);
}

}  // namespace busline
