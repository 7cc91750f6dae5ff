#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Ref.h"
#include "nav/Crowd.h"
#include "nav/NavMesh.h"
#include "nav/NavMeshBuilder.h"

namespace busline {

class Engine;
class NavMeshAgent;
class NavMeshInput;

// Builds the navigation mesh from the scene's surfaces in the frame they
// change (or when an agent asks first), and steps the crowd each frame.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine) : engine_(engine) {}
    static NavigationSystem& Of(Engine& engine);

    void BeforeUpdate(float dt) override;

    // The mesh, built now if the surfaces changed; null when there is nothing walkable.
    const NavMesh* navMesh();
    Crowd* crowd();
    void SurfacesChanged() { dirty_ = true; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    NavMeshSettings settings;

private:
    void Rebuild();
    NavMesh LoadOrBuild(const NavMeshInput& input);

    Engine& engine_;
    bool dirty_ = true;
    std::optional<NavMesh> mesh_;
    std::optional<Crowd> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace busline
