#include "roads/NightLights.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "sky/Sky.h"

namespace busline {

void NightLights::Start() {
    sky_ = world().FindObjectOfType<Sky>();
    Apply(false, 0.0f);
}

void NightLights::Update() {
    if (!sky_) sky_ = world().FindObjectOfType<Sky>();
    if (!sky_) {
        Apply(false, 0.0f);
        return;
    }
    const float elevation = sky_->lighting().sunElevation;
    // Full strength once the sun is a little below the horizon; steps of a
    // tenth so renderers are only touched when it shows.
    const float strength = std::clamp((duskElevation - elevation) / (duskElevation + 0.1f), 0.0f, 1.0f);
    Apply(elevation < duskElevation, 0.4f + 0.6f * std::round(strength * 10.0f) / 10.0f);
}

void NightLights::Apply(bool lit, float strength) {
    if (lit == lit_ && strength == strength_) return;
    lit_ = lit;
    strength_ = strength;
    for (Transform* child : transform().children()) {
        auto* renderer = child->gameObject().GetComponent<MeshRenderer>();
        if (!renderer) continue;
        renderer->setEnabled(lit);
        Material& m = renderer->ownMaterial();
        // Unlit glows scale their colour; the light pools their glow.
        if (m.shader == "Unlit") {
            m.color = {strength, strength, strength, 1.0f};
        } else {
            m.emissionColor = {kPoolGlow.r * strength, kPoolGlow.g * strength, kPoolGlow.b * strength, 1.0f};
        }
    }
}

}  // namespace busline
