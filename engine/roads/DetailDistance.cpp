/*
 * Switches renderers on and off by how far their bounding spheres lie from the main camera. Start
 * gathers the child renderers with their world centres and radii. LateUpdate then asks each frame
 * whether the last verdict can still hold, and Judge measures every piece again when it cannot,
 * leaving behind the slack for the next frames.
 */
#include "roads/DetailDistance.h"

#include <cmath>
#include <limits>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"

namespace busline {

void DetailDistance::Start() {
    // The pieces never move: their bounds in the world are worked out once.
    const MeshStore& store = MeshStore::Of(world().engine());
    for (Transform* child : transform().children()) {
        auto* renderer = child->gameObject().GetComponent<MeshRenderer>();
        if (!renderer) continue;
        const MeshStore::Entry* mesh = store.Find(renderer->mesh);
        const Mat4 toWorld = child->localToWorldMatrix();
        // A renderer whose mesh is not in the store is kept as a point at its own origin.
        pieces_.push_back({renderer, Vec3(toWorld * Vec4(mesh ? mesh->boundsCenter : Vec3(0.0f), 1.0f)), mesh ? mesh->boundsRadius : 0.0f});
    }
}

namespace {
// Below this the rounding of the distances could decide: judge every frame.
constexpr float kRounding = 0.01f;
}  // namespace

void DetailDistance::LateUpdate() {
    const Camera* camera = Camera::Main(world());
    if (judged_ && distance == judgedDistance_ && (camera != nullptr) == judgedWithCamera_ &&
        (!camera || glm::distance(camera->transform().position(), judgedFrom_) < slack_))
        return;
    Judge(camera);
}

void DetailDistance::Judge(const Camera* camera) {
    judged_ = true;
    judgedWithCamera_ = camera != nullptr;
    judgedDistance_ = distance;
    judgedFrom_ = camera ? camera->transform().position() : Vec3(0.0f);
    float nearestGap = std::numeric_limits<float>::infinity();
    shown_ = 0;
    for (Piece& p : pieces_) {
        if (!p.renderer) continue;
        const float beyond = glm::distance(judgedFrom_, p.centre) - p.radius - distance;
        const bool near = !camera || beyond < 0.0f;
        // Moving the camera by m changes no distance by more than m, so the smallest gap bounds
        // all pieces: with edges 30 m inside and 12 m outside the line, 11.99 m of movement is
        // free.
        nearestGap = std::min(nearestGap, std::abs(beyond));
        p.renderer->setEnabled(near);
        shown_ += near;
    }
    slack_ = camera ? nearestGap - kRounding : std::numeric_limits<float>::infinity();
}

}  // namespace busline
