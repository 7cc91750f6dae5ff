/*
 * Sets the time of day, sun strength, fog and rain objects from small preset numbers. Start uses
 * fixed presets for level 0 and leaves other levels to SelectEnvironment, which draws a time and a
 * weather or changes nothing. TimeLine has to come before WeatherSelection, because rain sets an
 * hour of its own.
 */
#include "menus/SelectionMenuController.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "render/Light.h"
#include "render/RenderSettings.h"

namespace busline {
namespace {
constexpr float kClearSun = 0.7f;
constexpr float kOvercastSun = 0.15f;
constexpr float kRainFogDensity = 0.009f;
constexpr float kFogDensity = 0.0092f;
constexpr float kRainHour = 6.3f;
}  // namespace

float SelectionMenuController::TimeOfDayOf(int preset) {
    switch (preset) {
        case 0: return 6.5f;
        case 2: return 17.8f;
        case 3: return 20.0f;
        // Preset 1 lands here, as does any number not listed.
        default: return 14.5f;
    }
}

void SelectionMenuController::Start() {
    if (Progress::SelectedLevel() != 0) {
        SelectEnvironment(world().engine().random().Range(0, 4));
        return;
    }
    TimeLine(1);
    WeatherSelection(0);
}

void SelectionMenuController::TimeLine(int value) {
    if (skyManager) skyManager->setTimeOfDay(TimeOfDayOf(value));
}

void SelectionMenuController::SetSunIntensity(float intensity) {
    // Without a sky only the sun is skipped; WeatherSelection still sets fog and rain objects.
    if (!skyManager) return;
    // The sky drives the sun; a Light beside it is kept in step for code that reads it.
    skyManager->sunIntensity = intensity;
    if (auto* sun = skyManager->gameObject().GetComponent<Light>()) sun->intensity = intensity;
}

void SelectionMenuController::WeatherSelection(int value) {
    RenderSettings& render = RenderSettings::Of(world().engine());
    // 1 is rain, 2 is fog without rain, and any other value is clear.
    if (value == 2 || value == 1) {
        SetSunIntensity(kOvercastSun);
        render.fog = true;
        render.fogMode = FogMode::Exponential;
        render.fogDensity = value == 1 ? kRainFogDensity : kFogDensity;
        isRainy(value == 1);
        // Replaces the hour TimeLine chose: preset 2 gives 17.8, and rain then makes it 6.3. Later
        // clear weather does not bring the old hour back.
        if (value == 1 && skyManager) skyManager->setTimeOfDay(kRainHour);
        return;
    }
    SetSunIntensity(kClearSun);
    render.fog = false;
    isRainy(false);
}

void SelectionMenuController::SelectEnvironment(int i) {
    Random& random = world().engine().random();
    // Both numbers are drawn before i is tested, so the shared generator advances equally whether
    // or not they are used; moving the draws would alter later random results.
    const int a = random.Range(0, 3);
    const int b = random.Range(0, 3);
    if (i == 0 || i == 1 || i == 3) {
        TimeLine(a);
        WeatherSelection(b);
    }
}

void SelectionMenuController::isRainy(bool flag) {
    // Also switches objects off, so going from rain to fog or clear stops rain and storm together.
    // Empty entries are skipped.
    for (auto& o : RainParticles)
        if (o) o->SetActive(flag);
    for (auto& o : ThunderStorm)
        if (o) o->SetActive(flag);
}

void SelectionMenuController::Describe(TypeBuilder<SelectionMenuController>& t) {
    t.Field("skyManager", &SelectionMenuController::skyManager)
        .Field("RainyClouds", &SelectionMenuController::RainyClouds)
        .Field("SunnyClouds", &SelectionMenuController::SunnyClouds)
        .Field("RainParticles", &SelectionMenuController::RainParticles)
        .Field("SnowParticles", &SelectionMenuController::SnowParticles)
        .Field("FallingLeafParticles", &SelectionMenuController::FallingLeafParticles)
        .Field("DirtParticles", &SelectionMenuController::DirtParticles)
        .Field("ThunderStorm", &SelectionMenuController::ThunderStorm)
        .Op("TimeLine", &SelectionMenuController::TimeLine)
        .Op("WeatherSelection", &SelectionMenuController::WeatherSelection)
        .Op("SelectEnvironment", &SelectionMenuController::SelectEnvironment)
        .Op("isRainy", &SelectionMenuController::isRainy);
}

}  // namespace busline
