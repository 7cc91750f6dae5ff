/*
 * Runs the main menu scene: it swaps panels and turns sound, steering and quality presses into
 * settings and matching highlights. Start shows the stored settings before any press. Panel
 * changes go through ShowPanel, and the three steering buttons through SetSteeringMode, which
 * applies the mode, stores it and then lets GameControls redraw the marks from the store. ShowOnly
 * does the work for both rows of highlights.
 */
#include "menus/MainMenuSceneHandler.h"

#include <string>

#include "ads/AdInitializer.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/SoundController.h"
#include "frame/VELMApplication.h"
#include "menus/ExternalLink.h"
#include "menus/SteeringModes.h"
#include "render/QualitySettings.h"
#include "ui/Image.h"

namespace busline {
namespace {
constexpr Color kSoundOnColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoundOffColor{1.0f, 0.0f, 0.0f, 1.0f};

// Skips an unset reference, so a scene can leave out a panel or a highlight.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void MainMenuSceneHandler::Start() {
    // The stored flag says that sound is off, so 0 means on.
    const bool soundOn = Progress::SoundOFF() == 0;
    AudioListener::setVolume(soundOn ? 1.0f : 0.0f);
    if (Sound) Sound->sprite = soundOn ? SoundOn : SoundOff;
    // The steering highlight starts on the first button; the steering marks
    // show the stored mode. The quality highlight shows the stored level
    // (always the first button showed "High" while Low was stored).
    ShowOnly(SelectedControlsImage, 0);
    const int quality = Progress::QualityLevel();
    // Levels count up while the highlights count down: level 2 lights entry 0 and level 0 lights
    // entry 2. A stored value outside 0 to 2 lights the first.
    ShowOnly(SelectedButtonImage, quality >= 0 && quality <= 2 ? 2 - quality : 0);
    GameControls();
}

void MainMenuSceneHandler::Click() {
    if (sounds) sounds->ButtonClick();
}

// The old panel goes before the new one comes, so this swap does not have both active at once; the
// black-out is shown last, once the new panel is in place.
void MainMenuSceneHandler::ShowPanel(const Ref<GameObject>& shown, const Ref<GameObject>& hidden) {
    Click();
    SetActive(hidden, false);
    SetActive(shown, true);
    SetActive(BlackOut, true);
}

void MainMenuSceneHandler::PlayBtnPressed() {
    ShowPanel(VehicleSelection, MainMenu);
    AdInitializer::ShowStartButtonPressAdd();
}

void MainMenuSceneHandler::BackToMainMenu() { ShowPanel(MainMenu, VehicleSelection); }

// One step back along main menu, vehicle selection, level selection.
void MainMenuSceneHandler::BackToVehicleSelection() { ShowPanel(VehicleSelection, LevelSelection); }

// The panel underneath stays active, which is why closeSettings has only the dialog to hide and
// nothing to bring back.
void MainMenuSceneHandler::SettingsBtnPressed() {
    Click();
    SetActive(BlackOut, true);
    SetActive(SettingsDialog, true);
}

void MainMenuSceneHandler::closeSettings() {
    Click();
    SetActive(SettingsDialog, false);
}

void MainMenuSceneHandler::UI_Controls() { SetSteeringMode(Progress::kControlsButtons); }

void MainMenuSceneHandler::SteeringControls() { SetSteeringMode(Progress::kControlsSteeringWheel); }

void MainMenuSceneHandler::AccelerometerControls() { SetSteeringMode(Progress::kControlsTilt); }

// The mode is both the stored value and the index of its highlight, so SelectedControlsImage and
// controls must be in the order of the Progress::kControls values.
void MainMenuSceneHandler::SetSteeringMode(int mode) {
    Click();
    if (!SelectedControlsImage.empty()) ShowOnly(SelectedControlsImage, mode);
    SteeringModes::Apply(world().engine(), mode);
    Progress::SetControls(mode);
    // Must follow SetControls, because GameControls reads the mode back from the store.
    GameControls();
}

void MainMenuSceneHandler::GameControls() {
    const int stored = Progress::Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!controls[i]) continue;
        // Only the first child is switched, so the mark has to come first under its entry. An
        // unset entry is skipped but keeps its place, as the index is compared with the mode.
        const auto& children = controls[i]->transform().children();
        if (!children.empty()) children.front()->gameObject().SetActive(static_cast<int>(i) == stored);
    }
}

void MainMenuSceneHandler::SoundSettings() {
    Click();
    // Each press flips the flag: a stored 1 turns the sound on and stores 0, a stored 0 does the
    // opposite.
    const bool turnOn = Progress::SoundOFF() != 0;
    Progress::SetSoundOFF(turnOn ? 0 : 1);
    ShowSoundState(turnOn);
}

void MainMenuSceneHandler::ShowSoundState(bool on) {
    AudioListener::setVolume(on ? 1.0f : 0.0f);
    // The volume is already set by now, so the sound switches even in a scene without the image.
    if (!Sound) return;
    Sound->sprite = on ? SoundOn : SoundOff;
    Sound->color = on ? kSoundOnColor : kSoundOffColor;
}

void MainMenuSceneHandler::StartGamePlay() {
    Click();
    VELMApplication::LoadLevel(SceneNames::Gameplay);
}

void MainMenuSceneHandler::SelectLevel(int i) {
    // Stored before the load is asked for, so that the pick is in place when the route scene comes
    // up.
    Progress::SetSelectedState(i);
    VELMApplication::LoadLevel(SceneNames::GamePlayRouteChoice);
}

void MainMenuSceneHandler::QualitySettingCOntrol(int i) {
    // The index is passed on unchecked by this method; one outside 0 to 2 leaves the highlight
    // where it was.
    QualitySettings::Of(world().engine()).SetQualityLevel(i, true);
    // The highlights run from the best level down.
    if (i >= 0 && i <= 2) ShowOnly(SelectedButtonImage, 2 - i);
}

void MainMenuSceneHandler::WatchVideoAd() { AdInitializer::ShowVireoAdIncentivizedGetCoins(); }

void MainMenuSceneHandler::MoreAppsButtonClick() {
    ExternalLink::Open(world().engine(), AdInitializer::SelectedBrand().MoreAppURL_Android);
}

// Steps through the levels in order and logs each one, so it ends with the last named level set.
// The highlights are not updated.
void MainMenuSceneHandler::TestQualitySettings() {
    QualitySettings& quality = QualitySettings::Of(world().engine());
    // A copy of the names, so the loop's list stays the same while the levels are switched.
    const std::vector<std::string> names = quality.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        world().engine().log().Info("names:" + names[i] + " i value: " + std::to_string(i));
        quality.SetQualityLevel(static_cast<int>(i), true);
    }
}

// Lights the entry at index and turns off the others. An index outside the list, such as -1, turns
// them all off.
void MainMenuSceneHandler::ShowOnly(const std::vector<Ref<GameObject>>& objects, int index) {
    for (std::size_t i = 0; i < objects.size(); ++i) SetActive(objects[i], static_cast<int>(i) == index);
}

void MainMenuSceneHandler::Describe(TypeBuilder<MainMenuSceneHandler>& t) {
    t.Field("sounds", &MainMenuSceneHandler::sounds)
        .Field("MainMenu", &MainMenuSceneHandler::MainMenu)
        .Field("VehicleSelection", &MainMenuSceneHandler::VehicleSelection)
        .Field("LevelSelection", &MainMenuSceneHandler::LevelSelection)
        .Field("SettingsDialog", &MainMenuSceneHandler::SettingsDialog)
        .Field("Sound", &MainMenuSceneHandler::Sound)
        .Field("SoundOn", &MainMenuSceneHandler::SoundOn)
        .Field("SoundOff", &MainMenuSceneHandler::SoundOff)
        .Field("BlackOut", &MainMenuSceneHandler::BlackOut)
        .Field("controls", &MainMenuSceneHandler::controls)
        .Field("SelectedControlsImage", &MainMenuSceneHandler::SelectedControlsImage)
        .Field("SelectedButtonImage", &MainMenuSceneHandler::SelectedButtonImage)
        .Op("PlayBtnPressed", &MainMenuSceneHandler::PlayBtnPressed)
        .Op("BackToMainMenu", &MainMenuSceneHandler::BackToMainMenu)
        .Op("SettingsBtnPressed", &MainMenuSceneHandler::SettingsBtnPressed)
        .Op("closeSettings", &MainMenuSceneHandler::closeSettings)
        .Op("UI_Controls", &MainMenuSceneHandler::UI_Controls)
        .Op("SteeringControls", &MainMenuSceneHandler::SteeringControls)
        .Op("AccelerometerControls", &MainMenuSceneHandler::AccelerometerControls)
        .Op("GameControls", &MainMenuSceneHandler::GameControls)
        .Op("SoundSettings", &MainMenuSceneHandler::SoundSettings)
        .Op("StartGamePlay", &MainMenuSceneHandler::StartGamePlay)
        .Op("BackToVehicleSelection", &MainMenuSceneHandler::BackToVehicleSelection)
        .Op("SelectLevel", &MainMenuSceneHandler::SelectLevel)
        .Op("QualitySettingCOntrol", &MainMenuSceneHandler::QualitySettingCOntrol)
        .Op("WatchVideoAd", &MainMenuSceneHandler::WatchVideoAd)
        .Op("MoreAppsButtonClick", &MainMenuSceneHandler::MoreAppsButtonClick)
        .Op("TestQualitySettings", &MainMenuSceneHandler::TestQualitySettings);
}

}  // namespace busline
