#pragma once
#include <string>
#include <vector>

#include "gameplay/ReplayHub.h"
#include "gameplay/ReplayTape.h"

namespace busline {

class Engine;
class GameObject;

// Records a run for a replay. All the game's input passes two points of the
// frame, and both are seen here: where the tick delivers the devices' queued
// input (before any Update), the pointer events the UI took and what the
// devices left in the input axes; at the pilot's turn in the frame (between
// the two ReplaySlots that Attach puts around the autopilot), the buttons it
// pressed and what it left in the input axes and the bus's controls. Before
// each frame it notes its length, the screen and the window's focus.
class ReplayRecorder {
public:
    ReplayRecorder(Engine& engine, const ReplayHeader& header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The first slot now, before the pilot's components; call Close after adding them.
    void AttachTo(GameObject& pilot);
    void CloseSlotOn(GameObject& pilot);

    // Before a frame of `delta` real seconds runs.
    void BeginFrame(float delta);
    // The window lost its focus after the last frame (the game paused on it).
    void FocusLost() { focusLost_ = true; }
    // The whole file, with the last frame and the run's exit code.
    std::string Finish(int exitCode);

private:
    void CaptureDevices();
    void OpenSlot();
    void CloseSlot();
    void Flush();

    Engine& engine_;
    ReplayWriter writer_;
    ReplayHub hub_;
    ReplayFrame frame_;
    bool frameOpen_ = false;
    std::vector<ReplayPointerEvent> pointers_;
    bool focusLost_ = false;
    bool slotOpen_ = false;
    InputAxes::State slotAxes_;
    bool slotHadCar_ = false;
    VehicleControls slotControls_;
    std::vector<DrivingControls*> slotWheels_;
};

}  // namespace busline
