#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Sky;

// Switches the renderers of its child objects (lit windows, lamp lenses,
// light pools under the lamps) on from dusk to dawn by the scene's Sky, and
// brightens them as the sun sinks. Off while there is no Sky.
class NightLights : public Component {
public:
    // The glow of the light pools at full strength (their colour is black: the
    // glow is all they add to the ground under them).
    static inline const Color kPoolGlow{1.0f, 0.84f, 0.6f, 1.0f};

    float duskElevation = 0.12f;  // the sun's height (sine) at which the lights come on

    void Start() override;
    void Update() override;
    bool lit() const { return lit_; }

    static void Describe(TypeBuilder<NightLights>& t) { t.Field("duskElevation", &NightLights::duskElevation); }

private:
    void Apply(bool lit, float strength);

    Ref<Sky> sky_;
    bool lit_ = false;
    float strength_ = -1.0f;
};

}  // namespace busline
