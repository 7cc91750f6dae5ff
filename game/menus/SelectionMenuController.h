#pragma once
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "render/Material.h"
#include "sky/Sky.h"

namespace busline {

class GameObject;

// Draws the level's time of day and weather when the gameplay scene starts:
// the first level is always a clear afternoon, later ones a random preset or
// the scene's own sky. Also offers the presets by number for buttons, and
// holds the sky the rest stop runs forward.
class SelectionMenuController : public Component {
public:
    Ref<Sky> skyManager;
    AssetRef<Material> RainyClouds;
    AssetRef<Material> SunnyClouds;
    std::vector<Ref<GameObject>> RainParticles;
    Ref<GameObject> SnowParticles;
    Ref<GameObject> FallingLeafParticles;
    Ref<GameObject> DirtParticles;
    std::vector<Ref<GameObject>> ThunderStorm;

    void Start() override;

    void TimeLine(int value);
    void WeatherSelection(int value);
    void SelectEnvironment(int i);
    void isRainy(bool flag);

    static float TimeOfDayOf(int preset);
    static void Describe(TypeBuilder<SelectionMenuController>& t);

private:
    void SetSunIntensity(float intensity);
};

}  // namespace busline
