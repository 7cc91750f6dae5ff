#include "roads/DetailDistance.h"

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
        pieces_.push_back({renderer, Vec3(toWorld * Vec4(mesh ? mesh->boundsCenter : Vec3(0.0f), 1.0f)), mesh ? mesh->boundsRadius : 0.0f});
    }
}

void DetailDistance::LateUpdate() {
    const Camera* camera = Camera::Main(world());
    shown_ = 0;
    for (Piece& p : pieces_) {
        if (!p.renderer) continue;
        const bool near = !camera || glm::distance(camera->transform().position(), p.centre) - p.radius < distance;
        p.renderer->setEnabled(near);
        shown_ += near;
    }
}

}  // namespace busline
