/*
 * Start sets the level total, reads how many levels are open and locks the other buttons. After
 * that a pick is only remembered, until the play button hands it to LevelLocks::Play.
 */
#include "menus/LevelSelection.h"

#include <string>

#include "core/Engine.h"
#include "frame/Progress.h"
#include "menus/LevelLocks.h"

namespace busline {

void LevelSelection::Start() {
    Progress::SetTotalLevels(kLevelCount);
    TotalLevels = Progress::TotalLevels();
    world().engine().log().Info("Getting Total Levels " + std::to_string(TotalLevels));
    // Has to come before Apply, which locks by this count; with nothing opened yet it is 1.
    UnlockedLevelsCount = LevelLocks::OpenCount(Progress::kUnlockedLevelsCount);
    LevelLocks::Apply(world().engine(), "LevelSelection", LevelButtons, TotalLevels, UnlockedLevelsCount);
}

void LevelSelection::LevelDidSelected(int no) { sLevelNo = no; }

// Without a pick, sLevelNo still has its authored value, 0 by default, and that level is played.
void LevelSelection::NextButtonPressed() { LevelLocks::Play(sLevelNo); }

void LevelSelection::BackButtonPress() { LevelLocks::BackToMainMenu(); }

void LevelSelection::Describe(TypeBuilder<LevelSelection>& t) {
    t.Field("sLevelNo", &LevelSelection::sLevelNo)
        .Field("TotalLevels", &LevelSelection::TotalLevels)
        .Field("LevelButtons", &LevelSelection::LevelButtons)
        .Field("UnlockedLevelsCount", &LevelSelection::UnlockedLevelsCount)
        .Op("LevelDidSelected", &LevelSelection::LevelDidSelected)
        .Op("NextButtonPressed", &LevelSelection::NextButtonPressed)
        .Op("BackButtonPress", &LevelSelection::BackButtonPress);
}

}  // namespace busline
