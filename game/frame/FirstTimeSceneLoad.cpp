/*
 * Checks the store for the active scene's marker at start, sets the linked object active or
 * inactive to match, and writes the marker on a first visit.
 */
#include "frame/FirstTimeSceneLoad.h"

#include "core/Engine.h"
#include "frame/Progress.h"

namespace busline {

void FirstTimeSceneLoad::Start() {
    const std::string scene = world().engine().scenes().activeSceneName();
    const bool firstVisit = !Progress::HasVisitedScene(scene);
    if (OnLoad) OnLoad->SetActive(firstVisit);
    // Must follow the check above, or a first visit would already read as visited.
    if (firstVisit) Progress::MarkSceneVisited(scene);
    world().engine().log().Info("FirstTimeSceneLoad: \"" + scene + (firstVisit ? "\" first visit" : "\" visited before"));
}

void FirstTimeSceneLoad::Describe(TypeBuilder<FirstTimeSceneLoad>& t) { t.Field("OnLoad", &FirstTimeSceneLoad::OnLoad); }

}  // namespace busline
