#include "render/MeshRenderer.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"

namespace busline {

Material& MeshRenderer::ownMaterial() {
    if (!own_) own_ = material ? *material.get() : Material::Default();
    return *own_;
}

const Material& MeshRenderer::currentMaterial() const {
    if (own_) return *own_;
    return material ? *material.get() : Material::Default();
}

void MeshRenderer::OnEnable() { RenderWorld::Of(world().engine()).Add(*this); }
void MeshRenderer::OnDisable() { RenderWorld::Of(world().engine()).Remove(*this); }
void MeshRenderer::OnTransformMoved(Transform&) {
    // Only a renderer filed in a cell has anything to wake; a moving one (a car) is re-read each frame anyway.
    if (cell_ < 0 || woken_) return;
    RenderWorld::Of(world().engine()).Wake(*this);
}

void MeshRenderer::SetColor(std::string hex) {
    // The same rules as colours in data files.
    DataFileContext ctx("MeshRenderer \"" + gameObject().name() + "\" SetColor", nullptr);
    try {
        Color c;
        LoadColor(c, Json(hex), ctx);
        ownMaterial().color = c;
    } catch (const LoadError& e) {
        world().engine().log().Error(e.what());
    }
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("material", &MeshRenderer::material)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Op("SetColor", &MeshRenderer::SetColor);
}

}  // namespace busline
