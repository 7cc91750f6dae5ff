#pragma once
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/Sprite.h"

namespace busline {

class GameObject;
class Image;
class SoundController;

// The main menu's panels (menu, vehicles, levels) and its settings dialog:
// steering mode, sound on or off, graphics quality. Every operation but
// GameControls is a button's. Each panel change but closing the settings
// lets the black-out fade once.
class MainMenuSceneHandler : public Component {
public:
    Ref<SoundController> sounds;  // the click; optional
    Ref<GameObject> MainMenu;
    Ref<GameObject> VehicleSelection;
    Ref<GameObject> LevelSelection;
    Ref<GameObject> SettingsDialog;
    Ref<Image> Sound;
    AssetRef<Sprite> SoundOn;
    AssetRef<Sprite> SoundOff;
    Ref<GameObject> BlackOut;
    // One object per steering mode, in mode order; the first child of each
    // is its selection mark.
    std::vector<Ref<GameObject>> controls;
    // Highlights of the three steering buttons, by mode.
    std::vector<Ref<GameObject>> SelectedControlsImage;
    // Highlights of the three quality buttons: 0 marks level 2, 1 level 1,
    // 2 level 0.
    std::vector<Ref<GameObject>> SelectedButtonImage;

    void Start() override;

    void PlayBtnPressed();
    void BackToMainMenu();
    void SettingsBtnPressed();
    void closeSettings();
    void UI_Controls();
    void SteeringControls();
    void AccelerometerControls();
    void GameControls();
    void SoundSettings();
    void StartGamePlay();
    void BackToVehicleSelection();
    void SelectLevel(int i);
    void QualitySettingCOntrol(int i);
    void WatchVideoAd();
    void MoreAppsButtonClick();
    void TestQualitySettings();

    static void Describe(TypeBuilder<MainMenuSceneHandler>& t);

private:
    void Click();
    void ShowPanel(const Ref<GameObject>& shown, const Ref<GameObject>& hidden);
    void SetSteeringMode(int mode);
    void ShowSoundState(bool on);
    static void ShowOnly(const std::vector<Ref<GameObject>>& objects, int index);
};

}  // namespace busline
