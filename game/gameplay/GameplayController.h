#pragma once
#include <optional>
// The hub of the gameplay scene: sets the scene up from the stored choices,
// seats the player in the bus, starts each level and holds the scene objects
// the other gameplay components switch.
//
// Coupling: components of the passengers, avatar and screens libraries build
// on this one, so the hub never includes their headers. It holds their
// objects as Ref<GameObject> and reaches them by operation name
// (SendMessage: "MoveCharacter" and "DoorOpen" on the stop handlers,
// "DriverDoorOpen", "DriverDoorClose", "DoorClose" and "StartComsumption" on
// the bus, "ButtonClick" on `sounds`, the screens handler's button ops,
// "LevelDidFailedNonStatic"/"LevelDidCompletedNonStatic"), through the
// StopHandler interface the stop handlers implement (roster hand-over and
// zone arming) and the DriverDoorSource interface of the bus seat layout, or
// by the registered type name ("GameplayScreensHandler").
// Engine components (CarController, ChaseCamera, Image, Slider, ...) are used
// directly.
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "gameplay/FailureCause.h"
#include "gameplay/LevelInfo.h"
#include "render/Material.h"
#include "ui/Sprite.h"

namespace busline {

class Timer;
class CoinsController;
class InfoDisplay;
class Slider;
class Image;
class Text;
class MeshRenderer;
class GearButton;
class CarController;

class GameplayController : public Component {
public:
    Ref<GameObject> sounds;  // carries the SoundController
    std::vector<TemplateRef> Vehicles;
    int selectedVehicle = 0;
    std::vector<LevelInfo> Levels;
    int SelectedLevel = 0;
    int SelectedDestination = 0;
    Ref<GameObject> currentVehicle;
    Ref<Timer> timer;
    Ref<GameObject> Parking;
    Ref<GameObject> GameplayCanvas;
    Ref<GameObject> DoorOpenButton;
    Ref<GameObject> CoinsSlot;
    Ref<GameObject> MainCam;
    Ref<GameObject> ObjectiveController;
    Ref<GameObject> characters;         // the level's roster copy (RandomCharactersController)
    Ref<GameObject> gpScreensHandler;   // the object carrying the GameplayScreensHandler
    Ref<GameObject> TimesUpScreen;
    Ref<CoinsController> coins;
    Ref<GameObject> missionSelection;
    Ref<GameObject> BlackOut;
    int SelectedRoute = 0;
    Ref<InfoDisplay> info;
    Ref<Slider> Damage;
    Ref<Slider> Fuel;
    Ref<Slider> MoodSwings;
    Ref<Image> MoodIcon;
    AssetRef<Sprite> HappyMood;
    AssetRef<Sprite> SeriousMood;
    AssetRef<Sprite> AngryMood;
    Ref<GameObject> _MiniMap;
    Ref<GameObject> Vehicle_DoorButton;
    Ref<GameObject> Vehicle_Controls;
    Ref<GameObject> TpcControls;
    Ref<GameObject> ThirdPersonController;
    Ref<GameObject> ThirdPersonCamera;
    Ref<GameObject> MiniMap;
    Ref<Image> HeadLights;
    AssetRef<Sprite> HeadLightsOn;
    AssetRef<Sprite> HeadLightsOFF;
    Ref<Image> Engine;
    AssetRef<Sprite> EngineON;
    AssetRef<Sprite> EngineOFF;
    Color EngineRunningColor{0.15f, 0.68f, 0.38f, 1.0f};
    Color EngineStoppedColor{0.75f, 0.22f, 0.17f, 1.0f};
    Ref<GameObject> EngineHint;  // shown when the player presses the throttle with the engine off
    Ref<Text> EngineHintText;
    Ref<GameObject> TutorialEngineStep;  // the tutorial's own "start the engine" hint: while it shows, EngineHint stays away
    Ref<GameObject> AlertDialog;
    Ref<Text> WarningText;
    Ref<GameObject> FuelWarningObj;
    Ref<GameObject> MaintenanceWarningObj;
    Ref<GameObject> RestWarningObj;
    Vec3 carCurrentPositions{0.0f};
    Quat carCurrentRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the road's heading there, in the bus's direction
    bool getCurrentPosition = true;
    Ref<GearButton> gearDashBoard;
    std::vector<AssetRef<Material>> groundMaterials;
    std::vector<Ref<MeshRenderer>> groundMesh;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Entering the bus.
    void OpenDriverVehicleDoor();
    void CloseDriverVehicleDoor();
    void ChangeCameraToVehicleFromTpc();

    // Levels.
    void InitializeLevels();
    void initLevels();
    void initTPC();
    void initVehicles();
    void DisplayObjective();
    void Ok_Objective();

    // Stops.
    void EnableOrDisableControls(bool value);
    void EnableOrDisableParkingComponents();
    void MoveCharacter();
    void Passengers_Boarded();
    void DoorClose();

    // Level end and dialogs.
    void TimesUp();
    // After a paid trip: the complete screen with the trip's result.
    void LevelComplete();
    // The next level in this scene, from where the bus stands.
    void NextLevel();
    void LevelFailed(FailureCause cause);
    void Ok_AlertClick();
    void Ok_FuelClick();
    void Ok_MaintenanceClick();
    void Ok_RestClick();
    void NextButtonPressed();
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();

    // Driving buttons and dashboard icons.
    void CheckMoodSwings();
    void StartOrKillEngineButtonPressed();
    void HeadLightsButtonPressed();
    void RightIndicatorButtonPressed();
    void LeftIndicatorButtonPressed();
    void ChangeCameraButtonPressed();
    void ResetCar();
    // A road checkpoint the bus passed: where the reset puts it back.
    void RecordRoadPosition(const Vec3& position, const Quat& heading);
    bool hasRoadPosition() const { return roadPositionRecorded_; }

    // The selected level's record, or null when the list is empty.
    LevelInfo* selectedLevelInfo();
    CarController* currentCar() const;
    // The bus's own engine.
    bool isEngineRunning() const;

    static void Describe(TypeBuilder<GameplayController>& t);

private:
    bool LeaveWithoutACity();
    void ChooseGroundSurface();
    void FindSceneServices();
    void ForwardToScreens(const std::string& operation);
    std::string TripResult(std::optional<int> comfort = std::nullopt, int comfortXp = 0);
    void UpdateEngineButtonVisibility();
    void ShowEngineState(bool running);
    void UpdateEngineHint();
    void PutInDrive();

    bool engineRunning = false;
    double engineHintUntil_ = 0.0;
    bool roadPositionRecorded_ = false;
};

}  // namespace busline
