#pragma once
#include <algorithm>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// What the groups above an object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades and blocks a whole panel: alpha multiplies every graphic below it.
class CanvasGroup final : public Component {
public:
    // Clamped on read too, so a value authored out of range behaves like its limit.
    float alpha() const { return std::clamp(alpha_, 0.0f, 1.0f); }
    void setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The enabled groups on `object` and its ancestors combined, stopping
    // above a group that ignores its parents.
    static GroupState EffectiveState(const GameObject& object);

    static void Describe(TypeBuilder<CanvasGroup>& t);

private:
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    float alpha_ = 1.0f;
};

}  // namespace busline
