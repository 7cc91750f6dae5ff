#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "nav/AgentParams.h"
#include "nav/Crowd.h"

namespace busline {

class NavigationSystem;

// A walker on the navigation mesh. The crowd moves the object each frame;
// with updateRotation it also turns it to face where it walks.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 360.0f;
    float radius = 0.35f;
    float height = 1.8f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;

    // False when the target is off the mesh.
    bool SetDestination(const Vec3& target);
    void ResetPath();
    bool Warp(const Vec3& position);
    bool hasPath() const;
    bool pathPending() const;
    // Along the path; infinity while there is none.
    float remainingDistance() const;
    bool hasArrived() const;
    bool isStopped() const;
    void setStopped(bool stopped);
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    std::optional<Vec3> destination() const { return destination_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavigationSystem;
    AgentParams Params() const;

    NavigationSystem* system_ = nullptr;
    std::optional<AgentId> id_;
    std::optional<Vec3> destination_;
};

}  // namespace busline
