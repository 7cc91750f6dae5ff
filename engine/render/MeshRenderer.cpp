/*
 * Ties a renderer to the render world while enabled and decides which material it draws with.
 * Enabling stores the world's pointer and adds the renderer; transform moves are passed on to
 * Wake, and disabling removes it and clears the pointer.
 */
#include "render/MeshRenderer.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"

namespace busline {

Material& MeshRenderer::ownMaterial() {
    // The copy is a snapshot: once made, a change to `material` does not show until
    // ResetOwnMaterial drops it.
    if (!own_) own_ = material ? *material.get() : Material::Default();
    return *own_;
}

const Material& MeshRenderer::currentMaterial() const {
    if (own_) return *own_;
    return material ? *material.get() : Material::Default();
}

void MeshRenderer::OnEnable() {
    renderWorld_ = &RenderWorld::Of(world().engine());
    renderWorld_->Add(*this);
}

void MeshRenderer::OnDisable() {
    // The pointer is null if the render world was destroyed first, since its destructor clears it.
    if (renderWorld_) renderWorld_->Remove(*this);
    renderWorld_ = nullptr;
}

void MeshRenderer::OnTransformMoved(Transform&) {
    if (renderWorld_) renderWorld_->Wake(*this);
}

void MeshRenderer::SetColor(std::string hex) {
    // The same rules as colours in data files.
    DataFileContext ctx("MeshRenderer \"" + gameObject().name() + "\" SetColor", nullptr);
    try {
        Color c;
        // Parsed into a local first, so a bad colour is logged without creating an own copy or
        // altering the present one.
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
