/*
 * Runs the bus trip in the gameplay scene, from the walker at the start to the end of a level.
 * Awake places the walker and spawns the selected bus. Opening the driver's door starts a chain of
 * delayed calls that closes it, seats the driver, switches cameras and ends in InitializeLevels,
 * which sets up the stops and shows the objective. From then on, the operations registered in
 * Describe let other objects call in by name, and results go out as messages to the bus, the stops
 * and the screens object. The steps share currentVehicle and SelectedLevel.
 */
#include "gameplay/GameplayController.h"

#include <algorithm>
#include <string>

#include "anim/Animator.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "core/World.h"
#include "frame/CoinsController.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"
#include "frame/VehiclePaint.h"
#include "gameplay/DriverDoorSource.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/PassengerComfort.h"
#include "gameplay/StopHandler.h"
#include "gameplay/Timer.h"
#include "hud/InputAxes.h"
#include "hud/Minimap.h"
#include "hud/MinimapCompass.h"
#include "hud/MinimapMarker.h"
#include "render/MeshRenderer.h"
#include "roads/RoadNetwork.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/EnterExitVehicle.h"
#include "vehicle/GearButton.h"

namespace busline {
namespace {

// The wait between telling the door to open and starting to close it.
constexpr float kDriverDoorOpenSeconds = 1.2f;
constexpr float kObjectiveDelaySeconds = 1.0f;
// Almost stops game time without reaching zero: ten real seconds advance it by 0.0001 s. Whatever
// must keep running under the objective dialog needs unscaled time.
constexpr float kObjectiveTimeScale = 0.00001f;
// One hundredth of normal speed, so 100 real seconds pass for one second of game time.
constexpr float kScreenTimeScale = 0.01f;
constexpr float kEngineButtonMaxSpeedKmh = 4.0f;
// Keeps a barely touched pedal from bringing up the engine hint.
constexpr float kThrottleHintAbove = 0.05f;
constexpr float kEngineHintSeconds = 3.0f;
// Just clear of the road: the bus settles on its springs instead of landing.
constexpr float kResetLift = 0.3f;
constexpr float kHappyMoodAbove = 70.0f;
constexpr float kSeriousMoodAbove = 40.0f;

// References that are not set are skipped, so callers can switch optional scene objects without
// checking them first.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null both for an unset reference and for an object without a StopHandler, so callers check one
// result for both cases.
StopHandler* HandlerOn(const Ref<GameObject>& object) {
    return object ? object->GetComponent<StopHandler>() : nullptr;
}

void ShowZone(const Ref<GameObject>& handlerObject, bool shown) {
    if (StopHandler* handler = HandlerOn(handlerObject))
        if (GameObject* zone = handler->ParkingZone()) zone->SetActive(shown);
}

// Null when the object is not set or has no children. The result depends on the order of the
// children in the scene.
GameObject* FirstChild(const Ref<GameObject>& object) {
    if (!object || object->transform().childCount() == 0) return nullptr;
    return &object->transform().children().front()->gameObject();
}

// Without a pose the object stays where it is.
void PlaceAt(GameObject& object, const Ref<Transform>& pose) {
    if (pose) object.transform().SetPositionAndRotation(pose->position(), pose->rotation());
}

}  // namespace

// --- Creation and start -----------------------------------------------------

void GameplayController::Awake() {
    ChooseGroundSurface();
    FindSceneServices();
    // NextLevel reads this count back from Progress, so it has to be stored before a level can
    // end.
    Progress::SetTotalLevels(static_cast<int>(Levels.size()));
    selectedVehicle = Progress::ClampSelectedVehicle(static_cast<int>(Vehicles.size()));
    SelectedLevel = Progress::ClampSelectedLevel(static_cast<int>(Levels.size()));
    // This and initVehicles look up the start poses through SelectedLevel, and initVehicles needs
    // selectedVehicle too, so both must come after the two clamps above.
    initTPC();
    initVehicles();
}

void GameplayController::Start() {
    if (LeaveWithoutACity()) return;
    // Level objects stay hidden while the player is on foot; initLevels shows the selected one
    // once the driver is seated.
    for (auto& level : Levels) Show(level.LevelItem, false);
    Show(_MiniMap, false);
    Show(Vehicle_Controls, false);
    Show(TpcControls, true);
}

void GameplayController::Update() {
    UpdateEngineButtonVisibility();
    UpdateEngineHint();
}

// Without its city the level cannot be played: say why and leave, to the
// menu in a window, with a failing exit code headless.
bool GameplayController::LeaveWithoutACity() {
    const RoadNetwork* roads = world().FindObjectOfType<RoadNetwork>(true);
    // A scene without a RoadNetwork is not a failure and starts normally; a network that exists
    // but has not been built is.
    if (!roads || roads->built()) return false;
    // Written with its namespace because inside this class the plain name Engine is the member for
    // the engine button's image.
    busline::Engine& engine = world().engine();
    const std::string reason = roads->error().empty() ? "it built no roads" : roads->error();
    if (engine.config().headless) {
        engine.log().Error("GameplayController: the city cannot be loaded (" + reason + "); quitting");
        engine.RequestQuit(1);
    } else {
        engine.log().Error("GameplayController: the city cannot be loaded (" + reason + "); back to the main menu");
        VELMApplication::LoadLevel(SceneNames::MainMenu);
    }
    // Also returned after a requested quit or scene change, so that Start skips its own setup.
    return true;
}

void GameplayController::ChooseGroundSurface() {
    if (groundMaterials.empty()) return;
    // The last material of the list is never drawn.
    const int last = static_cast<int>(groundMaterials.size()) - 1;
    // With four materials `last` is 3 and the choice falls on index 0, 1 or 2. A single material
    // makes `last` 0 and is used without a draw.
    const int k = last > 0 ? world().engine().random().Range(0, last) : 0;
    // One index serves all the renderers, so the ground has the same surface throughout.
    for (auto& renderer : groundMesh)
        if (renderer) renderer->material = groundMaterials[static_cast<size_t>(k)];
}

void GameplayController::FindSceneServices() {
    // Cleared first because the search below fills it only while it is empty: a value left from
    // before would block it, and the first match wins. The lookup goes by type name, so this code
    // needs no header for the screens class.
    gpScreensHandler = nullptr;
    world().ForEachObject([this](GameObject& object) {
        if (!gpScreensHandler && object.GetComponentByTypeName("GameplayScreensHandler")) gpScreensHandler = &object;
    });
    coins = world().FindObjectOfType<CoinsController>(true);
    info = world().FindObjectOfType<InfoDisplay>(true);
}

// Null when the scene has no levels. The pointer leads into the Levels vector, so it must not be
// kept across a change to that list.
LevelInfo* GameplayController::selectedLevelInfo() {
    if (Levels.empty()) return nullptr;
    // A menu may know more levels than this scene has: play the last one.
    const int index = std::clamp(SelectedLevel, 0, static_cast<int>(Levels.size()) - 1);
    return &Levels[static_cast<size_t>(index)];
}

// Null before the bus has spawned and for a bus without a CarController; callers have to expect
// both.
CarController* GameplayController::currentCar() const {
    return currentVehicle ? currentVehicle->GetComponent<CarController>() : nullptr;
}

void GameplayController::initTPC() {
    LevelInfo* level = selectedLevelInfo();
    if (level && ThirdPersonController) PlaceAt(*ThirdPersonController, level->TpcPosition);
}

void GameplayController::initVehicles() {
    // Awake's clamp cannot produce a valid index for an empty list, so the range is checked again
    // here. The error is logged and the scene goes on without a bus, which the later steps allow
    // for by testing currentVehicle.
    if (selectedVehicle < 0 || selectedVehicle >= static_cast<int>(Vehicles.size())) {
        world().engine().log().Error("GameplayController: \"SelectedVehicle\" " + std::to_string(selectedVehicle) +
                                     " has no entry in Vehicles (" + std::to_string(Vehicles.size()) + ")");
        return;
    }
    LevelInfo* level = selectedLevelInfo();
    const TemplateRef& bus = Vehicles[static_cast<size_t>(selectedVehicle)];
    // The bus spawns at the level's start pose if there is one, otherwise wherever its template
    // puts it.
    GameObject* vehicle = (level && level->PlayerPosition)
                              ? world().engine().scenes().Instantiate(bus, level->PlayerPosition->position(),
                                                                      level->PlayerPosition->rotation())
                              : world().engine().scenes().Instantiate(bus);
    currentVehicle = vehicle;
    if (!vehicle) return;
    // The result can be ignored: with no stored colour the bus keeps the paint of its template.
    VehiclePaint::ApplyStored(*vehicle, selectedVehicle);
    if (MainCam)
        if (auto* camera = MainCam->GetComponent<ChaseCamera>()) camera->SetTarget(vehicle->GetComponent<CarController>());
    // The player's keys, pad and on-screen pedals drive this bus once seated.
    for (auto* input : world().FindObjectsOfType<DrivingControls>(true)) input->vehicle = vehicle->GetComponent<CarController>();
    // The cockpit camera starts hidden because ChangeCameraButtonPressed decides by its active
    // state; the first press then switches to the cockpit.
    if (auto* seat = vehicle->GetComponent<EnterExitVehicle>())
        Show(seat->cockpitCamera, false);
}

// --- Entering the bus -------------------------------------------------------

void GameplayController::OpenDriverVehicleDoor() {
    // Hidden at once, so that a second press cannot queue the whole entering sequence again.
    Show(Vehicle_DoorButton, false);
    if (currentVehicle) currentVehicle->SendMessage("DriverDoorOpen");
    Invoke("CloseDriverVehicleDoor", kDriverDoorOpenSeconds);
}

// Second step of entering: seats the driver, hides the walker, and delays the camera change by the
// length of the door's animation.
void GameplayController::CloseDriverVehicleDoor() {
    Show(BlackOut, true);
    // Stays 0 when the bus has no door source, no door object or no animator on it; the camera
    // change is then scheduled without a delay.
    float doorSeconds = 0.0f;
    if (currentVehicle) {
        // Sent before the animator is read below, because the delay comes from the door's current
        // state and this message may change that state.
        currentVehicle->SendMessage("DriverDoorClose");
        if (auto* seat = currentVehicle->GetComponent<EnterExitVehicle>()) {
            Show(seat->driver, true);
            seat->playerInside = true;
        }
        // The bus is handed over with its engine off, so the player has to start it;
        // UpdateEngineHint reminds a player who presses the throttle first.
        if (CarController* car = currentCar()) car->engineRunning = false;
        if (auto* doors = currentVehicle->GetComponent<DriverDoorSource>())
            if (GameObject* door = doors->driverDoor())
                if (auto* animator = door->GetComponent<Animator>()) doorSeconds = animator->GetCurrentStateLength();
    }
    Show(ThirdPersonController, false);
    // A camera hanging under the walker would go inactive together with it. Without a parent it
    // goes on showing the scene until ChangeCameraToVehicleFromTpc hides it.
    if (ThirdPersonCamera) ThirdPersonCamera->transform().SetParent(nullptr, true);
    Invoke("ChangeCameraToVehicleFromTpc", doorSeconds);
}

void GameplayController::ChangeCameraToVehicleFromTpc() {
    // The overlay hides itself after its fade and may be gone already if the door took longer, so
    // it is shown again to cover the camera change.
    Show(BlackOut, true);
    // The message is found by its text, so this spelling must stay the same as the receiver's.
    if (currentVehicle) currentVehicle->SendMessage("StartComsumption");
    Show(Vehicle_Controls, true);
    // The dashboard is taken by position: it has to remain the first child of Vehicle_Controls.
    if (GameObject* dashboard = FirstChild(Vehicle_Controls)) dashboard->SetActive(true);
    Show(_MiniMap, true);
    Show(TpcControls, false);
    Show(ThirdPersonCamera, false);
    Show(MainCam, true);
    InitializeLevels();
    // The minimap can follow the bus only from here on; until this step the player was on foot and
    // the map was hidden.
    if (MiniMap && currentVehicle) {
        if (auto* map = MiniMap->GetComponent<Minimap>()) map->setTarget(currentVehicle.get());
        if (auto* compass = MiniMap->GetComponent<MinimapCompass>()) compass->target = &currentVehicle->transform();
    }
}

// --- Levels -----------------------------------------------------------------

void GameplayController::InitializeLevels() {
    // Read again from Progress because NextLevel stores the new index there and leaves
    // SelectedLevel alone. The value is not clamped here; selectedLevelInfo limits it on each use.
    const int stored = Progress::SelectedLevel();
    world().engine().log().Info("SelectedLevel" + std::to_string(stored));
    SelectedLevel = stored;
    initLevels();
    // The timer is left reset and stopped, since the objective is still to be read; nothing in
    // this class starts it.
    if (timer) {
        timer->ResetTimer();
        timer->StopTimer();
    }
    Invoke("DisplayObjective", kObjectiveDelaySeconds);
}

// Prepares the selected level in a fixed order: spawn the crowd, show the level's objects, correct
// the stop zones, then hand the crowd to the stops.
void GameplayController::initLevels() {
    LevelInfo* level = selectedLevelInfo();
    if (!level) return;
    // The roster gathers at the level's pick-up point: one crowd template
    // serves every stop.
    if (level->Characters.name.empty()) {
        // An empty template name means a level without a crowd; the stops are then given null as
        // their passengers.
        characters = nullptr;
    } else if (level->PickPoint) {
        const Transform& at = level->PickPoint->transform();
        characters = world().engine().scenes().Instantiate(level->Characters, at.position(), at.rotation());
    } else {
        characters = world().engine().scenes().Instantiate(level->Characters);
    }
    // `level` points into this same vector, so comparing addresses picks out the one entry to show
    // and hides the rest.
    for (auto& other : Levels) Show(other.LevelItem, &other == level);
    // Showing the level arms both stops' zones; only the phase's own may stay.
    EnableOrDisableParkingComponents();
    // Both stops receive the same crowd object, so the passengers who board at the first are the
    // ones set down at the second. This has to wait until the crowd exists.
    for (auto* handler : {HandlerOn(level->passengersPickController), HandlerOn(level->passengersDropController)})
        if (handler) handler->SetPassengers(characters.get());
    // The trip starts with the pick-up: the drop-off point and its map marker are hidden, and only
    // the pick-up marker is switched on.
    Show(level->DropPoint, false);
    if (level->PickLocation_Map) level->PickLocation_Map->gameObject().SetActive(true);
    if (level->DropLocation_Map) level->DropLocation_Map->gameObject().SetActive(false);
}

void GameplayController::DisplayObjective() {
    // Holds the game while the player reads; Ok_Objective is the counterpart that lets it run
    // again.
    world().engine().clock().setTimeScale(kObjectiveTimeScale);
    Show(ObjectiveController, true);
}

void GameplayController::Ok_Objective() {
    // Sets normal speed outright and does not restore an earlier scale, so a slowdown from
    // elsewhere ends here too.
    world().engine().clock().setTimeScale(1.0f);
    Show(ObjectiveController, false);
}

// --- Stops ------------------------------------------------------------------

void GameplayController::EnableOrDisableControls(bool value) {
    Show(GameplayCanvas, value);
    Show(_MiniMap, value);
    // The coins slot is the opposite of the driving controls: it shows just while they are hidden.
    Show(CoinsSlot, !value);
    if (!currentVehicle) return;
    // The vehicle owns its chassis body: freeze it through the vehicle.
    if (CarController* car = currentCar(); car && car->inWorld()) car->SetFrozen(!value);
    else if (auto* body = currentVehicle->GetComponent<Rigidbody>()) body->setKinematic(!value);
}

void GameplayController::EnableOrDisableParkingComponents() {
    LevelInfo* level = selectedLevelInfo();
    if (!level) return;
    // isPassengerPicked is true while the pick-up stop is the active one and false during the
    // drop-off, whatever its name suggests. Exactly this flag decides which of the two parking
    // zones shows.
    ShowZone(level->passengersPickController, level->isPassengerPicked);
    ShowZone(level->passengersDropController, !level->isPassengerPicked);
}

// Acts on the stop of the current phase: at the pick-up the passengers are told to move, at the
// drop-off the stop is told to open the door.
void GameplayController::MoveCharacter() {
    LevelInfo* level = selectedLevelInfo();
    if (!level) return;
    if (level->isPassengerPicked) {
        if (level->passengersPickController) level->passengersPickController->SendMessage("MoveCharacter");
    } else if (level->passengersDropController) {
        level->passengersDropController->SendMessage("DoorOpen");
    }
}

// Gives the player the driving view back after boarding and removes the door button, which has
// done its work for this stop.
void GameplayController::Passengers_Boarded() {
    Show(GameplayCanvas, true);
    Show(MainCam, true);
    Show(DoorOpenButton, false);
}

void GameplayController::DoorClose() {
    if (currentVehicle) currentVehicle->SendMessage("DoorClose");
}

// --- Level end and dialogs --------------------------------------------------

void GameplayController::TimesUp() {
    // Time stays slowed after this call. In this class only Ok_Objective sets it back to normal,
    // so whatever leads away from this screen has to take care of the scale.
    Show(TimesUpScreen, true);
    world().engine().clock().setTimeScale(kScreenTimeScale);
}

// The order matters: FinishTrip settles the XP, TripResult then reads the new value, and the text
// is sent before the message that reports the level as completed. Without a screens object nothing
// happens, not even the comfort scoring.
void GameplayController::LevelComplete() {
    if (!gpScreensHandler) return;
    // The ride's comfort adds to or takes from the XP before the screen shows it.
    auto* comfort = gameObject().GetComponent<PassengerComfort>();
    // Without a PassengerComfort component the score is empty and the result text leaves out its
    // comfort part.
    const std::optional<int> score = comfort ? comfort->FinishTrip() : std::nullopt;
    gpScreensHandler->SendMessage("ShowTripResult", TripResult(score, comfort ? comfort->lastXp() : 0));
    gpScreensHandler->SendMessage("LevelDidCompletedNonStatic");
}

// Builds the text from what is available. A reward of 100 with comfort 85 and 15 XP starts
// "Reward: 100 coins   Comfort: 85/100 (+15 XP)"; the XP and time lines follow only when `info`
// and `timer` are set.
std::string GameplayController::TripResult(std::optional<int> comfort, int comfortXp) {
    const LevelInfo* level = selectedLevelInfo();
    std::string result = "Reward: " + std::to_string(level ? level->CashReward : 0) + " coins";
    // Only the plus sign is added by hand, because std::to_string already writes the minus; zero
    // reads as +0.
    if (comfort) result += "   Comfort: " + std::to_string(*comfort) + "/100 (" + (comfortXp >= 0 ? "+" : "") + std::to_string(comfortXp) + " XP)";
    if (info) result += "\nXP: " + std::to_string(info->XpValue);
    // The lower bound keeps a timer that has run past its end from showing a negative time.
    if (timer) result += "\nTime left: " + Timer::Format(std::max(timer->CurrentTime, 0.0f), timer->isCheckPointFormat);
    return result;
}

// The new index must be stored first, since InitializeLevels reads it back from Progress. The bus
// is neither respawned nor moved.
void GameplayController::NextLevel() {
    Progress::SetSelectedLevel(Progress::NextLevelWrapping(Progress::SelectedLevel(), Progress::TotalLevels()));
    PutInDrive();
    InitializeLevels();
}

void GameplayController::PutInDrive() {
    // The next level starts where the bus stands, but in drive as a fresh
    // one does: a reverse at the last drop-off must not carry over.
    if (gearDashBoard) gearDashBoard->SetForward();
    // Set on the car as well, so that the gear is right even when the scene has no dashboard gear
    // button.
    if (CarController* car = currentCar()) car->controls.gear = 1;
}

// The cause travels as a plain number, OffRoad as 0 up to TimeUp as 4, so the order of the
// enumerators is part of this message and the receiver has to agree with it.
void GameplayController::LevelFailed(FailureCause cause) {
    if (gpScreensHandler) gpScreensHandler->SendMessage("LevelDidFailedNonStatic", static_cast<int>(cause));
}

void GameplayController::Ok_AlertClick() { Show(AlertDialog, false); }

// The fuel, maintenance and rest warnings are destroyed when dismissed, while AlertDialog is only
// hidden and can be shown again.
void GameplayController::Ok_FuelClick() {
    if (FuelWarningObj) world().Destroy(*FuelWarningObj);
}

void GameplayController::Ok_MaintenanceClick() {
    if (MaintenanceWarningObj) world().Destroy(*MaintenanceWarningObj);
}

void GameplayController::Ok_RestClick() {
    if (RestWarningObj) world().Destroy(*RestWarningObj);
}

// Shared path of the screen buttons: click sound first, then the operation by name. Either
// receiver may be missing without stopping the other.
void GameplayController::ForwardToScreens(const std::string& operation) {
    if (sounds) sounds->SendMessage("ButtonClick");
    if (gpScreensHandler) gpScreensHandler->SendMessage(operation);
}

// The one screen button that also acts in this class: the screens object closes its completed
// screen, then the next level is set up here.
void GameplayController::NextButtonPressed() {
    // The next level goes on in this scene, where the bus stands.
    ForwardToScreens("CloseLevelComplete");
    NextLevel();
}
// This button and the three below pass on their own names, so the screens object needs operations
// called the same.
void GameplayController::PauseButtonPressed() { ForwardToScreens("PauseButtonPressed"); }
void GameplayController::ResumeButtonPressed() { ForwardToScreens("ResumeButtonPressed"); }
void GameplayController::RestartButtonPressed() { ForwardToScreens("RestartButtonPressed"); }
void GameplayController::HomeButtonPressed() { ForwardToScreens("HomeButtonPressed"); }

// --- Driving buttons and dashboard icons ------------------------------------

void GameplayController::UpdateEngineButtonVisibility() {
    CarController* car = currentCar();
    if (!Engine || !car) return;
    // Shown below 4 km/h, so the engine cannot be switched off by this button at driving speed.
    Engine->gameObject().SetActive(car->speedKmh() < kEngineButtonMaxSpeedKmh);
    // Refreshed on each update because the engine flag also changes without a button press, for
    // example when the driver is seated.
    ShowEngineState(car->engineRunning);
}

// The car's flag counts when there is a car; the member of this class only answers while there is
// none.
bool GameplayController::isEngineRunning() const {
    const CarController* car = currentCar();
    return car ? car->engineRunning : engineRunning;
}

void GameplayController::StartOrKillEngineButtonPressed() {
    // The key starts and stops the bus's own engine; the controls stay.
    CarController* car = currentCar();
    // The new state is kept here and copied to the car, so the fallback in isEngineRunning matches
    // the last press.
    engineRunning = !isEngineRunning();
    if (car) car->engineRunning = engineRunning;
    ShowEngineState(engineRunning);
    // Removes the hint at once, without waiting for the next update.
    if (engineRunning) Show(EngineHint, false);
}

void GameplayController::ShowEngineState(bool running) {
    if (!Engine) return;
    // The sprites are crossed on purpose of the button: a running engine shows EngineOFF and a
    // stopped one EngineON, so the name fits what a press will do. The colour follows the actual
    // state.
    Engine->sprite = running ? EngineOFF : EngineON;
    Engine->color = running ? EngineRunningColor : EngineStoppedColor;
    // The button pulses while the engine waits to be started.
    if (auto* animator = Engine->gameObject().GetComponent<Animator>()) animator->setEnabled(!running);
}

void GameplayController::UpdateEngineHint() {
    const CarController* car = currentCar();
    // Active vehicle controls stand for a seated driver. They appear in
    // ChangeCameraToVehicleFromTpc, so no hint comes up while the player is on foot.
    const bool seated = Vehicle_Controls && Vehicle_Controls->activeInHierarchy();
    if (!EngineHint || !car || !seated) return;
    // Real time, because the objective dialog slows game time almost to a stop and the hint would
    // then hardly ever run out.
    const double now = world().engine().clock().unscaledTime();
    // One hint at a time: the tutorial's engine step already says it.
    const bool tutorialSaysIt = TutorialEngineStep && TutorialEngineStep->activeInHierarchy();
    if (!car->engineRunning && car->controls.throttle > kThrottleHintAbove && !tutorialSaysIt) {
        if (!EngineHint->activeSelf()) {
            // The key is looked up each time the hint appears, so the text follows the current
            // binding. With no key bound, the text already in place is kept.
            const auto& keys = InputAxes::Of(world().engine()).KeysFor("Engine");
            if (EngineHintText && !keys.empty()) EngineHintText->text = "Press " + keys.front() + " to start the engine";
            Show(EngineHint, true);
        }
        // Moved forward on each update while the throttle is pressed. If the pedal is released at
        // 10 s, the hint goes shortly after 13 s, or sooner if the engine starts.
        engineHintUntil_ = now + kEngineHintSeconds;
    } else if (EngineHint->activeSelf() && (car->engineRunning || tutorialSaysIt || now > engineHintUntil_)) {
        Show(EngineHint, false);
    }
}

void GameplayController::HeadLightsButtonPressed() {
    CarController* car = currentCar();
    if (!car) return;
    car->highBeam = !car->highBeam;
    // Crossed like the engine button: lights that are on show the HeadLightsOFF sprite.
    if (HeadLights) HeadLights->sprite = car->highBeam ? HeadLightsOFF : HeadLightsOn;
}

// Pressing the same side again switches the indicator off; pressing it while the other side blinks
// changes over directly. One value holds the state, so left and right cannot both be set.
void GameplayController::RightIndicatorButtonPressed() {
    if (CarController* car = currentCar())
        car->indicator = car->indicator == IndicatorState::Right ? IndicatorState::Off : IndicatorState::Right;
}

void GameplayController::LeftIndicatorButtonPressed() {
    if (CarController* car = currentCar())
        car->indicator = car->indicator == IndicatorState::Left ? IndicatorState::Off : IndicatorState::Left;
}

void GameplayController::ChangeCameraButtonPressed() {
    auto* seat = currentVehicle ? currentVehicle->GetComponent<EnterExitVehicle>() : nullptr;
    if (!seat || !seat->cockpitCamera) return;
    // Read before the switch, because the main camera takes over the cockpit camera's old state;
    // that keeps one of the two on and the other off.
    const bool cockpitShown = seat->cockpitCamera->activeSelf();
    seat->cockpitCamera->SetActive(!cockpitShown);
    Show(MainCam, cockpitShown);
}

// Puts the bus back at the last recorded road position, or at the level's start pose while none is
// recorded. With neither, the current values of the two fields are used.
void GameplayController::ResetCar() {
    if (!currentVehicle) return;
    Vec3 position = carCurrentPositions;
    Quat rotation = carCurrentRotation;
    // Before the first checkpoint the bus goes back to where the level put it.
    if (!roadPositionRecorded_)
        if (LevelInfo* level = selectedLevelInfo(); level && level->PlayerPosition) {
            position = level->PlayerPosition->position();
            rotation = level->PlayerPosition->rotation();
        }
    // The lift is added to a local copy, so repeated resets do not climb: a recorded height of
    // 12.0 gives 12.3 each time.
    position.y += kResetLift;
    // At rest and upright: a reset must not land hard or keep the crash's speed.
    if (CarController* car = currentCar(); car && car->inWorld()) car->ResetTo(position, rotation);
    else if (auto* body = currentVehicle->GetComponent<Rigidbody>()) {
        // A plain rigid body has no reset of its own here, so its pose is set and both velocities
        // are cleared by hand.
        body->SetPose(position, rotation);
        body->setVelocity({0.0f, 0.0f, 0.0f});
        body->setAngularVelocity({0.0f, 0.0f, 0.0f});
    } else {
        // Without a physics body in use, moving the transform is enough.
        currentVehicle->transform().SetPositionAndRotation(position, rotation);
    }
}

// The flag is what makes the recorded pose count: ResetCar could not tell an unset position from a
// real one by its value.
void GameplayController::RecordRoadPosition(const Vec3& position, const Quat& heading) {
    carCurrentPositions = position;
    carCurrentRotation = heading;
    roadPositionRecorded_ = true;
}

// Nothing in this class calls this; it runs through the operation registered below, so the icon
// changes when that is sent and not on each update.
void GameplayController::CheckMoodSwings() {
    if (!MoodSwings || !MoodIcon) return;
    const float v = MoodSwings->value();
    if (v > kHappyMoodAbove) MoodIcon->sprite = HappyMood;
    else if (v < kHappyMoodAbove && v > kSeriousMoodAbove) MoodIcon->sprite = SeriousMood;
    else MoodIcon->sprite = AngryMood;
}

// --- Registration -----------------------------------------------------------

void GameplayController::Describe(TypeBuilder<GameplayController>& t) {
    using G = GameplayController;
    // These names are matched as text with authored data, so renaming a member here must not
    // change its string without changing the data as well.
    t.Field("sounds", &G::sounds)
        .Field("Vehicles", &G::Vehicles)
        .Field("selectedVehicle", &G::selectedVehicle)
        .Field("Levels", &G::Levels)
        .Field("SelectedLevel", &G::SelectedLevel)
        .Field("SelectedDestination", &G::SelectedDestination)
        .Field("currentVehicle", &G::currentVehicle)
        .Field("timer", &G::timer)
        .Field("Parking", &G::Parking)
        .Field("GameplayCanvas", &G::GameplayCanvas)
        .Field("DoorOpenButton", &G::DoorOpenButton)
        .Field("CoinsSlot", &G::CoinsSlot)
        .Field("MainCam", &G::MainCam)
        .Field("ObjectiveController", &G::ObjectiveController)
        .Field("characters", &G::characters)
        .Field("gpScreensHandler", &G::gpScreensHandler)
        .Field("TimesUpScreen", &G::TimesUpScreen)
        .Field("coins", &G::coins)
        .Field("missionSelection", &G::missionSelection)
        .Field("BlackOut", &G::BlackOut)
        .Field("SelectedRoute", &G::SelectedRoute)
        .Field("info", &G::info)
        .Field("Damage", &G::Damage)
        .Field("Fuel", &G::Fuel)
        .Field("MoodSwings", &G::MoodSwings)
        .Field("MoodIcon", &G::MoodIcon)
        .Field("HappyMood", &G::HappyMood)
        .Field("SeriousMood", &G::SeriousMood)
        .Field("AngryMood", &G::AngryMood)
        .Field("_MiniMap", &G::_MiniMap)
        .Field("Vehicle_DoorButton", &G::Vehicle_DoorButton)
        .Field("Vehicle_Controls", &G::Vehicle_Controls)
        .Field("TpcControls", &G::TpcControls)
        .Field("ThirdPersonController", &G::ThirdPersonController)
        .Field("ThirdPersonCamera", &G::ThirdPersonCamera)
        .Field("MiniMap", &G::MiniMap)
        .Field("HeadLights", &G::HeadLights)
        .Field("HeadLightsOn", &G::HeadLightsOn)
        .Field("HeadLightsOFF", &G::HeadLightsOFF)
        .Field("Engine", &G::Engine)
        .Field("EngineON", &G::EngineON)
        .Field("EngineOFF", &G::EngineOFF)
        .Field("EngineRunningColor", &G::EngineRunningColor)
        .Field("EngineStoppedColor", &G::EngineStoppedColor)
        .Field("EngineHint", &G::EngineHint)
        .Field("EngineHintText", &G::EngineHintText)
        .Field("TutorialEngineStep", &G::TutorialEngineStep)
        .Field("AlertDialog", &G::AlertDialog)
        .Field("WarningText", &G::WarningText)
        .Field("FuelWarningObj", &G::FuelWarningObj)
        .Field("MaintenanceWarningObj", &G::MaintenanceWarningObj)
        .Field("RestWarningObj", &G::RestWarningObj)
        .Field("carCurrentPositions", &G::carCurrentPositions)
        .Field("getCurrentPosition", &G::getCurrentPosition)
        .Field("gearDashBoard", &G::gearDashBoard)
        .Field("groundMaterials", &G::groundMaterials)
        .Field("groundMesh", &G::groundMesh);
    // Operations are reached by these names. CloseDriverVehicleDoor, ChangeCameraToVehicleFromTpc
    // and DisplayObjective are also scheduled by name with Invoke in this class, so their strings
    // have to match in both places. LevelFailed and RecordRoadPosition are not registered and need
    // a direct call.
    t.Op("OpenDriverVehicleDoor", &G::OpenDriverVehicleDoor)
        .Op("CloseDriverVehicleDoor", &G::CloseDriverVehicleDoor)
        .Op("ChangeCameraToVehicleFromTpc", &G::ChangeCameraToVehicleFromTpc)
        .Op("InitializeLevels", &G::InitializeLevels)
        .Op("initLevels", &G::initLevels)
        .Op("initTPC", &G::initTPC)
        .Op("initVehicles", &G::initVehicles)
        .Op("DisplayObjective", &G::DisplayObjective)
        .Op("Ok_Objective", &G::Ok_Objective)
        .Op("EnableOrDisableControls", &G::EnableOrDisableControls)
        .Op("EnableOrDisableParkingComponents", &G::EnableOrDisableParkingComponents)
        .Op("MoveCharacter", &G::MoveCharacter)
        .Op("Passengers_Boarded", &G::Passengers_Boarded)
        .Op("DoorClose", &G::DoorClose)
        .Op("TimesUp", &G::TimesUp)
        .Op("LevelComplete", &G::LevelComplete)
        .Op("NextLevel", &G::NextLevel)
        .Op("Ok_AlertClick", &G::Ok_AlertClick)
        .Op("Ok_FuelClick", &G::Ok_FuelClick)
        .Op("Ok_MaintenanceClick", &G::Ok_MaintenanceClick)
        .Op("Ok_RestClick", &G::Ok_RestClick)
        .Op("NextButtonPressed", &G::NextButtonPressed)
        .Op("PauseButtonPressed", &G::PauseButtonPressed)
        .Op("ResumeButtonPressed", &G::ResumeButtonPressed)
        .Op("RestartButtonPressed", &G::RestartButtonPressed)
        .Op("HomeButtonPressed", &G::HomeButtonPressed)
        .Op("CheckMoodSwings", &G::CheckMoodSwings)
        .Op("StartOrKillEngineButtonPressed", &G::StartOrKillEngineButtonPressed)
        .Op("HeadLightsButtonPressed", &G::HeadLightsButtonPressed)
        .Op("RightIndicatorButtonPressed", &G::RightIndicatorButtonPressed)
        .Op("LeftIndicatorButtonPressed", &G::LeftIndicatorButtonPressed)
        .Op("ChangeCameraButtonPressed", &G::ChangeCameraButtonPressed)
        .Op("ResetCar", &G::ResetCar);
}

}  // namespace busline
