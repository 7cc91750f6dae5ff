#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace busline {

class Engine;

// The advertising layer's entry component, placed in the start-up scene.
// On start, until advertising counts as initialised in this run, it applies
// the start-up settings step.
class AdInitializer : public Component {
public:
    void Start() override;

    // Frame pacing and the level count from the gameplay settings.
    static void InitializeSettings();
    // Whether start-up has run in the current engine's run.
    static bool initialized();

private:
    struct RunState {
        bool initialized = false;
        Ref<AdInitializer> intance;  // the live initialiser
    };
    static RunState& Run(Engine& engine);
};

}  // namespace busline
