#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class Text;

// The driving screen's speed (km/h) and gear for the player's bus.
class Speedometer : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<Text> SpeedText;
    Ref<Text> GearText;

    // "R", "N", "D1".."Dn"; "-" with the engine off.
    static std::string GearLabel(int gear, bool engineRunning);

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<Speedometer>& t);
};

}  // namespace busline
