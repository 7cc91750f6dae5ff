/*
 * Gives each menu component class a text name in the registry it is handed, one Add call per
 * class. The function keeps no state and reads nothing back, so its whole effect lies in that
 * registry. No call uses the result of another; the groups follow the screens the components
 * belong to. A further component takes its header among the includes and one more Add call.
 */
#include "menus/MenusTypes.h"

#include "core/TypeRegistry.h"
#include "menus/BlackOutFade.h"
#include "menus/KeyBindingScreen.h"
#include "menus/LevelSelection.h"
#include "menus/LevelSelectionButton.h"
#include "menus/MainMenuButtons.h"
#include "menus/MainMenuSceneHandler.h"
#include "menus/QualitySettingsDropDown.h"
#include "menus/RG_RotateAround.h"
#include "menus/RefreshLevelNoOnStart.h"
#include "menus/RouteController.h"
#include "menus/SelectionMenuController.h"
#include "menus/SelectionSceneButtons.h"
#include "menus/SkyboxRotation.h"
#include "menus/SliderFill.h"
#include "menus/StoredSteeringMode.h"
#include "menus/TogleHandler.h"
#include "menus/TurntableDragArea.h"
#include "menus/VehicleLockController.h"
#include "menus/VehicleSpecifications.h"
#include "menus/VehiclesColorController.h"
#include "menus/VehiclesController.h"
#include "menus/WatchVideoGetCoins.h"

namespace busline {

// The compiler checks the class given as template argument but not the text beside it, so a slip
// in a string still compiles. Renaming a class leaves its string unchanged until that is edited
// too.
void RegisterMenusTypes(TypeRegistry& types) {
    types.Add<SelectionMenuController>("SelectionMenuController");
    types.Add<SkyboxRotation>("SkyboxRotation");
    // Main menu and settings.
    types.Add<MainMenuSceneHandler>("MainMenuSceneHandler");
    types.Add<MainMenuButtons>("MainMenuButtons");
    types.Add<QualitySettingsDropDown>("QualitySettingsDropDown");
    // The text matches the class letter for letter, unusual spelling included.
    types.Add<TogleHandler>("TogleHandler");
    types.Add<WatchVideoGetCoins>("WatchVideoGetCoins");
    types.Add<StoredSteeringMode>("StoredSteeringMode");
    types.Add<KeyBindingScreen>("KeyBindingScreen");
    // Showroom.
    types.Add<VehiclesController>("VehiclesController");
    types.Add<VehicleLockController>("VehicleLockController");
    types.Add<VehicleSpecifications>("VehicleSpecifications");
    types.Add<RG_RotateAround>("RG_RotateAround");
    types.Add<TurntableDragArea>("TurntableDragArea");
    types.Add<VehiclesColorController>("VehiclesColorController");
    // Level and route selection.
    types.Add<LevelSelectionButton>("LevelSelectionButton");
    types.Add<LevelSelection>("LevelSelection");
    types.Add<SelectionSceneButtons>("SelectionSceneButtons");
    types.Add<RouteController>("RouteController");
    types.Add<RefreshLevelNoOnStart>("RefreshLevelNoOnStart");
    // Looks shared by the menu screens.
    types.Add<SliderFill>("SliderFill");
    types.Add<BlackOutFade>("BlackOutFade");
}

}  // namespace busline
