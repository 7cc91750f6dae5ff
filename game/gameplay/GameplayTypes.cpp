/*
 * Enters the gameplay scene's component classes in a TypeRegistry, each under a text name. Every
 * name here equals the class name, and the compiler checks only the class, so a rename has to
 * change both halves of its line.
 */
#include "gameplay/GameplayTypes.h"

#include "core/TypeRegistry.h"
#include "gameplay/BlackOutController.h"
#include "gameplay/CoinsDiamondsDisplayCount.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/HiddenUnderDialogs.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/MapController.h"
#include "gameplay/RedLightWatch.h"
#include "gameplay/PassengerComfort.h"
#include "gameplay/RouteGuide.h"
#include "gameplay/Speedometer.h"
#include "gameplay/Timer.h"
#include "gameplay/TrafficLights.h"
#include "gameplay/TrafficSystem.h"

namespace busline {

// Each Add takes the class as a template argument, so a new component needs its header included
// above as well as a line here. The registry belongs to the caller and is only filled.
void RegisterGameplayTypes(TypeRegistry& types) {
    types.Add<Timer>("Timer");
    types.Add<Speedometer>("Speedometer");
    types.Add<RouteGuide>("RouteGuide");
    types.Add<InfoDisplay>("InfoDisplay");
    types.Add<HiddenUnderDialogs>("HiddenUnderDialogs");
    types.Add<CoinsDiamondsDisplayCount>("CoinsDiamondsDisplayCount");
    types.Add<BlackOutController>("BlackOutController");
    types.Add<GameplayController>("GameplayController");
    types.Add<GameplayScreensHandler>("GameplayScreensHandler");
    types.Add<MapController>("MapController");
    types.Add<TrafficLights>("TrafficLights");
    types.Add<TrafficSystem>("TrafficSystem");
    types.Add<RedLightWatch>("RedLightWatch");
    types.Add<PassengerComfort>("PassengerComfort");
}

}  // namespace busline
