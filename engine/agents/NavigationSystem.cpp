/*
 * Keeps an engine's navigation mesh and crowd, and moves the enabled walkers by them. While dirty_
 * is set, the next update or access rebuilds both from the world's surfaces, using a bake from the
 * data folder if one loads. Walkers hold ids into the current crowd, so a rebuild hands out new
 * ones. Each update steps the crowd first and then copies its results to the objects.
 */
#include "agents/NavigationSystem.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"
#include "core/Engine.h"
#include "nav/NavMeshInput.h"

namespace busline {

// Created on first use, so whichever surface or agent is enabled first brings the system into
// being.
NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (auto* s = engine.system<NavigationSystem>()) return *s;
    return engine.AddSystem(std::make_unique<NavigationSystem>(engine));
}

const NavMesh* NavigationSystem::navMesh() {
    if (dirty_) Rebuild();
    return mesh_ ? &*mesh_ : nullptr;
}

// May rebuild, which destroys the old crowd, so callers should not keep the pointer between calls.
Crowd* NavigationSystem::crowd() {
    if (dirty_) Rebuild();
    return crowd_ ? &*crowd_ : nullptr;
}

void NavigationSystem::Rebuild() {
    // Cleared before the work, so an empty or failed build is not retried on every access, but
    // waits until the flag is set again.
    dirty_ = false;
    // Agents forget their crowd slot; they are added again below.
    for (auto& a : agents_) {
        if (a) a->id_.reset();
    }
    // The crowd is made from the mesh, so it is dropped first.
    crowd_.reset();
    mesh_.reset();
    NavMeshInput input;
    for (NavMeshSurface* s : engine_.world().FindObjectsOfType<NavMeshSurface>()) s->AddTo(input);
    if (input.Empty()) return;
    try {
        mesh_.emplace(LoadOrBuild(input));
        crowd_.emplace(*mesh_);
    } catch (const std::exception& e) {
        engine_.log().Error(std::string("navigation mesh: ") + e.what());
        // The crowd's constructor can throw after the mesh is in place; dropping both means
        // neither is left without the other.
        crowd_.reset();
        mesh_.reset();
        return;
    }
    for (auto& a : agents_) {
        if (!a) continue;
        // Walkers rejoin where their objects stand now, and the next line gives back the target
        // they had.
        a->id_ = crowd_->AddAgent(a->transform().position(), a->Params());
        if (a->destination_) crowd_->SetDestination(*a->id_, *a->destination_);
    }
}

NavMesh NavigationSystem::LoadOrBuild(const NavMeshInput& input) {
    const NavMeshBuilder builder(settings);
    const std::filesystem::path dataDir = engine_.config().dataDir;
    if (dataDir.empty()) return builder.Build(input);
    // A city takes a good part of a second to build; its bake loads in a millisecond.
    char name[40];
    // The name is 28 characters plus the terminator, within the 40. Input with another key gets
    // another file, and old bakes are left where they are.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(builder.CacheKey(input)));
    const std::filesystem::path cached = dataDir / "cache" / name;
    // The cache only saves time: whatever is wrong with it, the mesh is built in memory.
    std::error_code ec;
    const auto status = std::filesystem::status(cached, ec);
    if (std::filesystem::is_regular_file(status)) {
        try {
            // A bake that fails to load falls through to the build below, which then saves to the
            // same path.
            return NavMesh::Load(cached);
        } catch (const std::exception& e) {
            engine_.log().Warning(std::string("navigation mesh cache: ") + e.what() + "; building it again");
        }
    } else if (std::filesystem::exists(status)) {
        engine_.log().Warning("navigation mesh cache: \"" + cached.string() + "\" is not a file; building the mesh in memory");
        // Something other than a regular file holds the path, so saving is not attempted.
        return builder.Build(input);
    }
    NavMesh mesh = builder.Build(input);
    std::filesystem::create_directories(cached.parent_path(), ec);
    try {
        mesh.Save(cached);
    } catch (const std::exception& e) {
        engine_.log().Warning(std::string("navigation mesh cache: ") + e.what() + "; the mesh is kept in memory");
    }
    return mesh;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    agents_.emplace_back(&agent);
    // While a rebuild is due the agent is only listed, and Rebuild gives it a slot.
    if (!dirty_ && crowd_) agent.id_ = crowd_->AddAgent(agent.transform().position(), agent.Params());
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    // Uses crowd_ directly, since crowd() could start a rebuild just to remove a walker.
    if (agent.id_ && crowd_) crowd_->RemoveAgent(*agent.id_);
    agent.id_.reset();
    std::erase_if(agents_, [&agent](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
}

void NavigationSystem::BeforeUpdate(float dt) {
    // Dead references go first, because the loop below dereferences each entry unchecked.
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    // Built in the frame the surfaces arrive (the scene's first), not at the
    // first walker, which comes mid-trip.
    if (dirty_) Rebuild();
    if (agents_.empty() || !crowd_) return;
    crowd_->Update(dt);
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        // Walkers without a slot or off the mesh keep the transform they have.
        if (!a.id_ || !crowd_->IsOnNavMesh(*a.id_)) continue;
        a.transform().setPosition(crowd_->Position(*a.id_));
        // At a speed of 0.05 or less the object keeps its facing, so a walker that has all but
        // stopped does not turn.
        if (a.updateRotation && glm::length(crowd_->Velocity(*a.id_)) > 0.05f) a.transform().setRotation(crowd_->Rotation(*a.id_));
    }
}

}  // namespace busline
