#pragma once
#include <string>
#include <vector>

#include "core/Ref.h"

namespace busline {

class CarController;
class DrivingControls;
class Engine;
class GameObject;
class GameplayController;

// What a replay touches in the gameplay scene: the bus the hub drives and the
// player's driving controls. Found once per scene, held by Ref.
class ReplayHub {
public:
    explicit ReplayHub(Engine& engine) : engine_(engine) {}

    GameplayController* hub();
    CarController* car();
    std::vector<DrivingControls*> drivingControls();

    // "Root/Child/Button": how a replay names what was pressed.
    static std::string PathOf(const GameObject& object);

private:
    void Find();

    Engine& engine_;
    Ref<GameplayController> hub_;
    std::vector<Ref<DrivingControls>> controls_;
    std::string searchedIn_;
    bool searched_ = false;
    bool found_ = false;
};

}  // namespace busline
