#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The level selection screen with a fixed list of ten level buttons: the
// open ones take a pick, the play button starts it.
class LevelSelection : public Component {
public:
    static constexpr int kLevelCount = 10;

    int sLevelNo = 0;
    int TotalLevels = kLevelCount;
    // In level order, each with a LevelSelectionButton; at least ten.
    std::vector<Ref<GameObject>> LevelButtons;
    int UnlockedLevelsCount = 0;

    void Start() override;

    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();

    static void Describe(TypeBuilder<LevelSelection>& t);
};

}  // namespace busline
