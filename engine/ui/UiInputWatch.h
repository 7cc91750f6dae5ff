#pragma once
#include <functional>

#include "core/EngineSystem.h"
#include "core/Math.h"

namespace busline {

class Button;
class Engine;

// Lets one listener (the replay recorder) see the UI input as it arrives:
// every pointer event the EventSystem takes, and every button press that
// starts outside another press (a press that a binding sets off inside one
// follows from it and is not told).
class UiInputWatch : public EngineSystem {
public:
    enum class Phase : unsigned char { Down, Move, Up };
    using PointerListener = std::function<void(Phase phase, Vec2 position, int pointerId, Vec2 screenSize)>;
    using PressListener = std::function<void(Button& button)>;

    // The engine's watch, added on first use.
    static UiInputWatch& Of(Engine& engine);
    // The watch if anyone asked for it, else nullptr: the UI pays nothing then.
    static UiInputWatch* Find(Engine& engine);

    PointerListener onPointer;
    PressListener onPress;

    void Pointer(Phase phase, Vec2 position, int pointerId, Vec2 screenSize) const {
        if (onPointer) onPointer(phase, position, pointerId, screenSize);
    }

    // Held for the length of a press.
    class PressScope {
    public:
        PressScope(UiInputWatch* watch, Button& button);
        ~PressScope();
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;

    private:
        UiInputWatch* watch_;
    };

private:
    int pressDepth_ = 0;
};

}  // namespace busline
