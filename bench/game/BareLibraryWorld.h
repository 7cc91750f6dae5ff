#pragma once
// The content of a running game world rebuilt on Bullet and Detour alone: the
// same static shapes, bodies and vehicles in a plain btDiscreteDynamicsWorld,
// the same walkers in a plain dtCrowd on the same navigation mesh. It is what
// the libraries cost for that world with nothing of ours around them.
//
// The shapes are the engine's own, shared: the engine's world must not change
// while this one lives.
#include <memory>
#include <utility>
#include <vector>

#include "physics/Vehicle.h"

namespace busline {

class Engine;

class BareLibraryWorld {
public:
    // Reads the engine's physics and navigation content once.
    explicit BareLibraryWorld(Engine& engine);
    ~BareLibraryWorld();
    BareLibraryWorld(const BareLibraryWorld&) = delete;
    BareLibraryWorld& operator=(const BareLibraryWorld&) = delete;

    // The controls of each vehicle, named by the engine's chassis body.
    using ControlsByChassis = std::vector<std::pair<BodyId, VehicleControls>>;

    // One fixed step: walkers' bodies follow their agents, the vehicles take
    // their controls, Bullet steps, the crowd updates.
    void Step(float dt, const ControlsByChassis& controls);

    int objectCount() const;
    int agentCount() const;
    int vehicleCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace busline
