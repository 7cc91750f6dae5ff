#pragma once
#include <optional>
#include <string>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"
#include "render/Material.h"

namespace busline {

class RenderWorld;

// Draws a mesh built by code ("box", "cylinder", "bus_body", ...) with a material.
class MeshRenderer : public Component, private TransformListener {
public:
    // The shared asset, as authored; never changed through this renderer.
    AssetRef<Material> material;
    std::string mesh = "box";
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of the material, made from the shared one on
    // first use: edits paint this renderer only.
    Material& ownMaterial();
    bool hasOwnMaterial() const { return own_.has_value(); }
    // Back to drawing with the shared material.
    void ResetOwnMaterial() { own_.reset(); }
    // What gets drawn: the own copy, else the shared asset, else the default.
    const Material& currentMaterial() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<MeshRenderer>& t);

private:
    friend class RenderWorld;
    void SetColor(std::string hex);
    // Heard only while filed in the render world's grid.
    void OnTransformMoved(Transform& moved) override;

    std::optional<Material> own_;
    // The render world it is in while enabled, found once as it comes on.
    RenderWorld* renderWorld_ = nullptr;
    // Where the render world keeps it while enabled: the cell (-1 for the
    // moving list) and the place in it.
    int cell_ = -1;
    int slot_ = -1;
    bool woken_ = false;
};

}  // namespace busline
