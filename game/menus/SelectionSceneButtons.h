#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The level selection screen in one of several button styles: the style
// parent named by the gameplay settings shows, and its children, one per
// stored level, are the level buttons.
class SelectionSceneButtons : public Component {
public:
    int sLevelNo = 0;
    int TotalLevels = 10;
    Ref<GameObject> LevelButtonsParent;
    // Filled at start from the style parent's children.
    std::vector<Ref<GameObject>> LevelButtons;
    int UnlockedLevelsCount = 0;
    // One per style; entries may be empty.
    std::vector<Ref<GameObject>> LevelButtonStyleParents;
    int SelectedLevelButtonStyle = 0;
    // No style parent given: the screen stays as the scene built it.
    bool NotUsed = true;

    void Start() override;

    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();

    static void Describe(TypeBuilder<SelectionSceneButtons>& t);

private:
    bool ShowSelectedStyle();
    void CollectButtons();
};

}  // namespace busline
