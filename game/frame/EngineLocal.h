#pragma once
#include <memory>

#include "core/Engine.h"
#include "core/EngineSystem.h"

namespace busline {

// A value that lives exactly as long as one engine: the game's "once per run"
// state and loaded settings. Kept in the engine rather than in statics, so a
// second engine (a restart, the next test) starts clean.
template <class T>
class EngineLocal final : public EngineSystem {
public:
    T value{};

    // The engine's value, made with T's defaults on first use.
    static T& Of(Engine& engine) {
        if (auto* slot = engine.system<EngineLocal>()) return slot->value;
        return engine.AddSystem(std::make_unique<EngineLocal>()).value;
    }
};

}  // namespace busline
