#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace busline {

enum class PointerPhase : std::uint8_t { Down, Move, Up };

// One thing a device did, as the platform names it (SDL key and controller
// names), waiting for the tick.
struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,              // name, down
        GamepadButton,    // name, down
        GamepadStick,     // value.xy
        GamepadLookStick, // value.xy
        GamepadTrigger,   // right, value.x
        Accelerometer,    // value, m/s²
        MouseButton,      // id (0 primary, 1 secondary), down
        MouseWheel,       // value.x notches
        Pointer,          // phase, value.xy screen pixels, id (-1 the mouse), screenSize
        FocusLost,
    };
    Kind kind = Kind::Key;
    std::string name;
    bool down = false;
    bool right = false;
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec3 value{0.0f};
    Vec2 screenSize{0.0f};
};

// Device input waits here from the moment the platform sees it until the
// engine's tick hands it over, after the fixed steps and before any Update:
// the same point of the frame at which the autopilot acts, so a player and
// the autopilot are seen with one timing.
class InputQueue {
public:
    using Handler = std::function<void(const InputEvent&)>;

    void Push(InputEvent event) { pending_.push_back(std::move(event)); }
    std::size_t pending() const { return pending_.size(); }

    // Whoever turns events into the game's input (the window's router); with
    // none, delivered events are dropped.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Runs once a frame right after the events went out, events or not (a
    // replay records or puts back the frame's input here).
    void SetAfterDelivery(std::function<void()> listener) { afterDelivery_ = std::move(listener); }

    // Everything queued, in arrival order; events the handler queues
    // meanwhile wait for the next frame.
    void Deliver();

private:
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> delivering_;
    Handler handler_;
    std::function<void()> afterDelivery_;
};

}  // namespace busline
