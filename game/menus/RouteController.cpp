/*
 * Loads the selected state's route numbers from the stored progress and has LevelLocks set up the
 * route buttons. Start reads the state first, because each later lookup depends on it.
 */
#include "menus/RouteController.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "menus/LevelLocks.h"

namespace busline {

void RouteController::Start() {
    selectedState = Progress::SelectedState();
    selectedRoute = Progress::StateRoute(selectedState);
    TotalRoutes = Progress::StateTotalRoutes(selectedState);
    LockUnlock();
    SelectedRoute();
}

// Reads the open count afresh on each call, but state and total stay as Start loaded them, so it
// must not run before Start.
void RouteController::LockUnlock() {
    const int open = LevelLocks::OpenCount(Progress::StateUnlockedRoutesCountKey(selectedState));
    LevelLocks::Apply(world().engine(), "RouteController", route_Btns, TotalRoutes, open);
}

// Refreshes the route from storage; it does not change the stored choice.
void RouteController::SelectedRoute() { selectedRoute = Progress::StateRoute(selectedState); }

void RouteController::Describe(TypeBuilder<RouteController>& t) {
    t.Field("route_Btns", &RouteController::route_Btns)
        .Field("selectedState", &RouteController::selectedState)
        .Field("selectedRoute", &RouteController::selectedRoute)
        .Field("TotalRoutes", &RouteController::TotalRoutes)
        .Field("gpController", &RouteController::gpController)
        .Op("LockUnlock", &RouteController::LockUnlock)
        .Op("SelectedRoute", &RouteController::SelectedRoute);
}

}  // namespace busline
