#pragma once
#include <vector>

#include "core/EngineSystem.h"
#include "core/Ref.h"

namespace busline {

class Engine;
class FocusScope;
class GameObject;

// Which FocusScope is on top, and the arrow, Submit and Back keys for it.
// Scopes join while shown; the top one is the highest layer, then the one
// shown last. Runs before the components' Update, so a back handler or a
// KeyShortcut reading the same key this frame knows whether a dialog took it.
// Reads only input state (InputAxes), whenever the devices delivered it.
class UiNavigation : public EngineSystem {
public:
    static UiNavigation& Of(Engine& engine);
    // Without adding one: nullptr while no scope was ever shown.
    static UiNavigation* Find(Engine& engine);

    explicit UiNavigation(Engine& engine) : engine_(engine) {}

    void Join(FocusScope& scope);
    void Leave(FocusScope& scope);
    FocusScope* top() const;

    // Back went down this frame and the top scope took it (until the next frame begins).
    bool backTaken() const { return backTaken_; }
    // Whether keys may act on `object` this frame: nothing was on top when the
    // frame began, or `object` belongs to what was.
    bool AcceptsKeys(const GameObject& object) const;

    // An axis past this counts as an arrow press; held, it repeats.
    static constexpr float kAxisPress = 0.5f;
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.15f;

    void BeforeUpdate(float dt) override;

private:
    // -1, 0 or 1 from an axis, with the press and repeat timing.
    struct AxisRepeat {
        int held = 0;
        float heldFor = 0.0f;
        float nextRepeat = 0.0f;
        int Step(float value, float dt);
    };

    void UpdateFocusShown(FocusScope* nowTop);

    Engine& engine_;
    std::vector<Ref<FocusScope>> scopes_;
    Ref<FocusScope> frameTop_;
    bool hadTopAtFrameStart_ = false;
    Ref<FocusScope> shownTop_;
    AxisRepeat horizontal_, vertical_;
    bool backTaken_ = false;
};

}  // namespace busline
