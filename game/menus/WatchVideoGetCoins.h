#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// A free-coins button that shows only while a rewarded video is ready.
class WatchVideoGetCoins : public Component {
public:
    Ref<GameObject> UI;  // the button; optional
    bool CanShow = false;

    void LateUpdate() override;
    void WatchVideoAndGetCoins();

    static void Describe(TypeBuilder<WatchVideoGetCoins>& t);
};

}  // namespace busline
