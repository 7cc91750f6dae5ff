#pragma once
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "rewards/TutorialHelp.h"

namespace busline {

class GameObject;

// A step-by-step help overlay: one hint after another, each advancing when
// the game reports that the player did what it asked. Steps complete in
// order; a report of the last step always ends the tutorial. With
// `OncePerInstall` it runs on the first level of an installation that has
// not finished or skipped it yet, and otherwise removes itself.
class TutorialManager : public Component {
public:
    static constexpr std::string_view kShownKey = "TutorialShown";

    std::vector<TutorialHelp> Tutorial;
    int CurrentHelpToShowShownIndex = 0;
    Ref<GameObject> TutorialUIParent;
    bool OncePerInstall = true;

    void Start() override;

    void ScheduleHelpWithIndex(int ind);
    void ShowHelp();
    void TutorialHelpDidCompleted(int ind);
    void AllHelpDone();
    // The skip button: ends it now, for good.
    void SkipTutorial();

    bool finished() const { return finished_; }

    static void Describe(TypeBuilder<TutorialManager>& t);

private:
    bool finished_ = false;
};

}  // namespace busline
