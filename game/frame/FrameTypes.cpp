/*
 * Builds the table that ties a name in text to a component class, with one Add call per type. The
 * headers above are needed because each class is passed as a template argument and must be fully
 * declared here. A new component needs both its include and its own Add line.
 */
#include "frame/FrameTypes.h"

#include "core/TypeRegistry.h"
#include "frame/ASyncSceneLoader.h"
#include "frame/BackHandler.h"
#include "frame/ExitButtonGameplayHandler.h"
#include "frame/ExitButtonMainMenuHandler.h"
#include "frame/GamePlaySceneBackHandler.h"
#include "frame/MainMenuBackHandler.h"
#include "frame/SelectionScreenBackHandler.h"
#include "frame/BackgroundMusicVolume.h"
#include "frame/ButtonClickSound.h"
#include "frame/CoinSound.h"
#include "frame/CoinsController.h"
#include "frame/EffectsVolume.h"
#include "frame/FirstTimeSceneLoad.h"
#include "frame/FrameRate.h"
#include "frame/HDK_UIFade.h"
#include "frame/HideAfterShown.h"
#include "frame/LoadCustomSceneOnStart.h"
#include "frame/LoadCustomSceneOnStartWithSceneName.h"
#include "frame/LoadingAnimationSelector.h"
#include "frame/SoundController.h"
#include "frame/ThunderSound.h"
#include "frame/VELMApplication.h"
#include "frame/VELMInGameLoading.h"
#include "frame/VELMStartLoading.h"
#include "frame/DeactiveSceneObject.h"
#include "frame/HideSceneObject.h"
#include "frame/destroyAfter.h"
#include "frame/EnableWhenAllEnable.h"
#include "frame/FadeInOutAdvanced.h"
#include "frame/RotateLoop.h"
#include "frame/RotationToandFro.h"
#include "frame/MoveCircle.h"
#include "frame/LightOptimize.h"
#include "frame/ImageAlphaHitThreshold.h"
#include "frame/PersistentSingleton.h"
#include "frame/RandomHelp.h"
#include "frame/RandomSceneObjectEnabler.h"
#include "frame/UI_ColorSelector.h"
#include "frame/UI_ColorApply.h"

namespace busline {

// Call this before loading a scene that uses these names. ProductEntryView and MixerVolumeSetting
// are not listed: both have pure virtual functions, so neither can be created by itself.
void RegisterFrameTypes(TypeRegistry& types) {
    // The text and the template argument are separate, and the compiler does not check that they
    // agree. Renaming a class therefore leaves the name used in scene files as it was, while
    // changing the text breaks files that still use the old one.
    types.Add<VELMApplication>("VELMApplication");
    types.Add<VELMStartLoading>("VELMStartLoading");
    types.Add<VELMInGameLoading>("VELMInGameLoading");
    types.Add<HDK_UIFade>("HDK_UIFade");
    types.Add<HideAfterShown>("HideAfterShown");
    types.Add<ASyncSceneLoader>("ASyncSceneLoader");
    types.Add<LoadCustomSceneOnStart>("LoadCustomSceneOnStart");
    types.Add<LoadCustomSceneOnStartWithSceneName>("LoadCustomSceneOnStartWithSceneName");
    types.Add<LoadingAnimationSelector>("LoadingAnimationSelector");
    types.Add<FirstTimeSceneLoad>("FirstTimeSceneLoad");
    types.Add<FrameRate>("FrameRate");
    types.Add<DeactiveSceneObject>("DeactiveSceneObject");
    types.Add<HideSceneObject>("HideSceneObject");
    // The small first letter belongs to the class name, and the text repeats it exactly.
    types.Add<destroyAfter>("destroyAfter");
    types.Add<EnableWhenAllEnable>("EnableWhenAllEnable");
    types.Add<FadeInOutAdvanced>("FadeInOutAdvanced");
    types.Add<RotateLoop>("RotateLoop");
    types.Add<RotationToandFro>("RotationToandFro");
    types.Add<MoveCircle>("MoveCircle");
    types.Add<LightOptimize>("LightOptimize");
    types.Add<ImageAlphaHitThreshold>("ImageAlphaHitThreshold");
    // This class declares no Describe of its own, so it adds no authored fields or operations.
    types.Add<PersistentSingleton>("PersistentSingleton");
    types.Add<RandomHelp>("RandomHelp");
    types.Add<RandomSceneObjectEnabler>("RandomSceneObjectEnabler");
    types.Add<UI_ColorSelector>("UI_ColorSelector");
    types.Add<UI_ColorApply>("UI_ColorApply");
    types.Add<CoinsController>("CoinsController");
    types.Add<BackHandler>("BackHandler");
    types.Add<SelectionScreenBackHandler>("SelectionScreenBackHandler");
    types.Add<MainMenuBackHandler>("MainMenuBackHandler");
    types.Add<GamePlaySceneBackHandler>("GamePlaySceneBackHandler");
    types.Add<ExitButtonMainMenuHandler>("ExitButtonMainMenuHandler");
    types.Add<ExitButtonGameplayHandler>("ExitButtonGameplayHandler");
    types.Add<SoundController>("SoundController");
    types.Add<ButtonClickSound>("ButtonClickSound");
    types.Add<BackgroundMusicVolume>("BackgroundMusicVolume");
    types.Add<EffectsVolume>("EffectsVolume");
    types.Add<CoinSound>("CoinSound");
    types.Add<ThunderSound>("ThunderSound");
}

}  // namespace busline
