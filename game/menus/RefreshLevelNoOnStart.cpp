/*
 * Writes the prefix and the stored level number into the Text on its object, once, at start; a
 * level selected later leaves the label unchanged.
 */
#include "menus/RefreshLevelNoOnStart.h"

#include "core/GameObject.h"
#include "frame/Progress.h"
#include "ui/Text.h"

namespace busline {

void RefreshLevelNoOnStart::Start() {
    Label = gameObject().GetComponent<Text>();
    if (Label) Label->text = LevelPrefix + std::to_string(Progress::SelectedLevel());
}

void RefreshLevelNoOnStart::Describe(TypeBuilder<RefreshLevelNoOnStart>& t) {
    t.Field("LevelPrefix", &RefreshLevelNoOnStart::LevelPrefix).Field("Label", &RefreshLevelNoOnStart::Label);
}

}  // namespace busline
