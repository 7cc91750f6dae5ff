#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The lock of one level or route button: the button and toggle on its
// object (either may be absent) stop taking taps and a padlock shows.
class LevelSelectionButton : public Component {
public:
    Ref<GameObject> Lock;

    void UnlockButton();
    void LockButton();

    static void Describe(TypeBuilder<LevelSelectionButton>& t);

private:
    void SetOpen(bool open);
};

}  // namespace busline
