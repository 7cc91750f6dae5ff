/*
 * Gathers the component types of the engine and the game into one registry. Each subsystem
 * contributes through its own Register function, and the two autopilot components are added here
 * directly. The caller owns the registry and needs to run this before it loads a scene that names
 * these types.
 */
#include "GameTypes.h"

#include "agents/AgentsTypes.h"
#include "ads/AdsTypes.h"
#include "anim/AnimTypes.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "avatar/AvatarTypes.h"
#include "audio/AudioTypes.h"
#include "bodies/BodiesTypes.h"
#include "core/TypeRegistry.h"
#include "frame/FrameTypes.h"
#include "gameplay/GameplayTypes.h"
#include "hud/HudTypes.h"
#include "menus/MenusTypes.h"
#include "passengers/PassengersTypes.h"
#include "services/ServicesTypes.h"
#include "render/RenderTypes.h"
#include "rewards/RewardsTypes.h"
#include "roads/RoadsTypes.h"
#include "sky/SkyTypes.h"
#include "ui/UiTypes.h"
#include "vehicle/VehicleTypes.h"

namespace busline {

void RegisterGameTypes(TypeRegistry& types) {
    // Engine components first: game types may build on them.
    RegisterUiTypes(types);
    RegisterAudioTypes(types);
    RegisterRenderTypes(types);
    RegisterBodiesTypes(types);
    RegisterAgentsTypes(types);
    // Reaches the list in VehicleTypes.cpp; a new vehicle component is added there and needs no
    // change here.
    RegisterVehicleTypes(types);
    RegisterAnimTypes(types);
    RegisterSkyTypes(types);
    RegisterHudTypes(types);
    RegisterRoadsTypes(types);
    RegisterFrameTypes(types);
    RegisterAdsTypes(types);
    RegisterGameplayTypes(types);
    RegisterAvatarTypes(types);
    RegisterPassengersTypes(types);
    RegisterMenusTypes(types);
    RegisterServicesTypes(types);
    RegisterRewardsTypes(types);
    types.Add<Autopilot>("Autopilot");
    types.Add<MenuPilot>("MenuPilot");
}


}  // namespace busline
