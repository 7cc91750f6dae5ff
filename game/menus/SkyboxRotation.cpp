/*
 * Turns the sky by raising an angle each frame and writing it to the skybox material. Start takes
 * the material's current angle, so the turn begins without a jump.
 */
#include "menus/SkyboxRotation.h"

#include "core/Engine.h"
#include "render/RenderSettings.h"

namespace busline {
namespace {
constexpr const char* kRotation = "_Rotation";
}

void SkyboxRotation::Start() {
    Engine& engine = world().engine();
    StartingRotation = RenderSettings::Of(engine).skyboxMaterial(engine).GetFloat(kRotation);
}

void SkyboxRotation::Update() {
    Engine& engine = world().engine();
    // StartingRotation is the running angle: speed 2 over a 0.5 s frame adds 1.
    StartingRotation += RotationSpeed * engine.clock().deltaTime();
    RenderSettings::Of(engine).skyboxMaterial(engine).SetFloat(kRotation, StartingRotation);
}

void SkyboxRotation::Describe(TypeBuilder<SkyboxRotation>& t) {
    t.Field("RotationSpeed", &SkyboxRotation::RotationSpeed).Field("StartingRotation", &SkyboxRotation::StartingRotation);
}

}  // namespace busline
