#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class GameplayController;

// The route buttons of the selected state (a group of routes): the open ones
// take taps, the rest show their padlock. Without a stored route total the
// buttons stay as the scene set them.
class RouteController : public Component {
public:
    // Each with a LevelSelectionButton.
    std::vector<Ref<GameObject>> route_Btns;
    int selectedState = 0;
    int selectedRoute = 0;
    int TotalRoutes = 0;
    Ref<GameplayController> gpController;  // set in the scene, not used

    void Start() override;

    void LockUnlock();
    void SelectedRoute();

    static void Describe(TypeBuilder<RouteController>& t);
};

}  // namespace busline
