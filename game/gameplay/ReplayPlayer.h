#pragma once
#include <optional>

#include "gameplay/ReplayHub.h"
#include "gameplay/ReplayTape.h"

namespace busline {

class Engine;
class GameObject;

// Plays a recorded run back with the devices and the autopilot off: where the
// tick delivers the devices' input it puts back what the devices did, and at
// the pilot's turn (a ReplaySlot on an object made where the pilot's was)
// what the pilot did.
// For a recorded autopilot it counts the trips as the autopilot does.
class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, ReplayReader reader);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    const ReplayHeader& header() const { return reader_.header(); }
    int recordedExitCode() const { return reader_.exitCode(); }
    int trips() const { return trips_; }

    void AttachTo(GameObject& pilot);
    // Before each frame: its length, or nothing after the last one.
    // `focusLost` is called when the recorded window lost its focus there.
    std::optional<float> BeginFrame(const std::function<void()>& focusLost);

private:
    void PutBackDevices();
    void AtSlot();
    void Press(const ReplayPress& press);
    void CountTrips();

    Engine& engine_;
    ReplayReader reader_;
    ReplayHub hub_;
    ReplayFrame frame_;
    bool framePlaying_ = false;
    int trips_ = 0;
    int lastLevel_ = -1;
};

}  // namespace busline
