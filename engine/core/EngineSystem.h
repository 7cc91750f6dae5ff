#pragma once

namespace busline {

// A subsystem the engine steps each frame (physics, navigation, audio, ...).
// Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the components' FixedUpdate, once per fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // Before the components' Update.
    virtual void BeforeUpdate(float /*dt*/) {}
    // After LateUpdate, before destroys take effect.
    virtual void LateFrame(float /*dt*/) {}
};

}  // namespace busline
