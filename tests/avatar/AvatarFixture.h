/*
 * Sets up a small physics world in which avatar and camera components can be tested by ticking a
 * real engine. Constructing AvatarWorld registers the component types and then builds the scene; a
 * test adds its own objects, sets the stick or other inputs and steps time in fixed frames. The
 * references the helpers hand out belong to the engine, so they must not be used once the
 * AvatarWorld is gone.
 */
#pragma once
#include <memory>

#include "anim/AnimTypes.h"
#include "avatar/AvatarTypes.h"
#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "hud/HudTypes.h"
#include "hud/InputAxes.h"
#include "hud/Joystick.h"
#include "render/Camera.h"
#include "render/RenderTypes.h"
#include "vehicle/VehicleTypes.h"

namespace busline::test {

// Run counts 60 frames to the second on its own, so a change here has to be made there too.
inline constexpr float kFrame = 1.0f / 60.0f;

// A 40 m square of flat ground with its top at y = 0, a movement stick fed
// by the input axes, and a tagged main camera.
struct AvatarWorld {
    std::unique_ptr<Engine> engine;

    AvatarWorld() {
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterBodiesTypes(engine->types());
        RegisterHudTypes(engine->types());
        RegisterAnimTypes(engine->types());
        RegisterRenderTypes(engine->types());
        RegisterVehicleTypes(engine->types());
        RegisterAvatarTypes(engine->types());
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        world().Create("MoveJoystick").AddComponent<Joystick>().deadZone = 0.0f;
    }

    World& world() { return engine->world(); }
    InputAxes& input() { return InputAxes::Of(*engine); }
    void Stick(float horizontal, float vertical) {
        input().SetAxis("Horizontal", horizontal);
        input().SetAxis("Vertical", vertical);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one: 0.1 s gives 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Tick(kFrame);
    }

    // Shapes are built when their collider is enabled, so set them up inactive.
    GameObject& Box(const char* name, const Vec3& position, const Vec3& size) {
        GameObject& box = world().Create(name);
        box.SetActive(false);
        box.transform().setPosition(position);
        box.AddComponent<BoxCollider>().size = size;
        box.SetActive(true);
        return box;
    }

    // An upright capsule standing on the ground at (x, z), facing +Z.
    GameObject& Avatar(float x = 0.0f, float z = 0.0f) {
        GameObject& avatar = world().Create("Avatar");
        avatar.SetActive(false);
        avatar.setTag("Player");
        // Half the capsule's height of 1.8 m, which puts its lower end at y = 0, on top of the
        // ground.
        avatar.transform().setPosition({x, 0.9f, z});
        avatar.AddComponent<Rigidbody>().mass = 70.0f;
        auto& capsule = avatar.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        avatar.SetActive(true);
        return avatar;
    }

    Camera& MainCamera(const Vec3& position, const Vec3& lookAt) {
        GameObject& cam = world().Create("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(position);
        // The aim is worked out from where the camera stands, so the position is set first.
        cam.transform().LookAt(lookAt);
        return cam.AddComponent<Camera>();
    }
};

inline Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace busline::test
