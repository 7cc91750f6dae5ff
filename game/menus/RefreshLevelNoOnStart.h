#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Text;

// A label showing `LevelPrefix` and the stored "SelectedLevel" as stored
// (zero-based).
class RefreshLevelNoOnStart : public Component {
public:
    std::string LevelPrefix = "Level ";
    // The text on the same object, found at start.
    Ref<Text> Label;

    void Start() override;

    static void Describe(TypeBuilder<RefreshLevelNoOnStart>& t);
};

}  // namespace busline
