#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "hud/InputAxes.h"
#include "physics/Vehicle.h"
#include "store/PreferenceValue.h"
#include "ui/UiInputWatch.h"

namespace busline {

// A recorded run: what it started from, and the input of every frame.
//
// The file, little-endian throughout:
//   "BLREPLAY" u16 format (3)
//   str game version, u64 assets hash, u64 seed, i64 wall clock at the start
//   (UTC seconds), str first scene, u8 flags (1 autopilot, 2 hour), f32 hour
//   if flag 2, u32 count of stored values, each: str key, u8 type (1 int,
//   2 float, 3 string), i32 | f32 | str, u32 count of the data folder's
//   other files (the advertising settings the run read), each: str name
//   (a plain file name), str contents
//   u32 frame count, the frames, i32 exit code, "END!"
// A frame is a u16 mask, then what the mask says is there, in this order:
//   1 f32 frame length (else the previous frame's; the first's is 1/60 s)
//   2 the pointer events the frame's input delivery took (inside the tick,
//     before any Update): u16 count, each u8 phase, i32 id, f32 x, y, screen
//     width, height
//   4 the window lost its focus before the frame (nothing follows)
//   8 the input axes right after that delivery (else the previous frame's): the state
//   16 the screen: i32 width, height, u8 fullscreen (else the previous frame's)
//   32 the buttons the pilot pressed at its turn: u16 count, each u32 ordinal
//     among the world's buttons, str path
//   64 the pilot took the wheel from the driving controls (nothing follows)
//   128 the input axes after the pilot's turn: the state
//   256 the vehicle controls after the pilot's turn: f32 throttle, brake,
//     steer, u8 handbrake, i8 gear
// A state is u8 count of axes, each u8 name index, 3 f32 (keyboard, mouse,
// gamepad); u8 count of buttons, each u8 name index, u8 bits (1 held,
// 2 pressed, 4 released); u8 count of deltas, each u8 name index, f32; u8
// last source; str the key pressed this frame (by name, whatever its binding). Names index the input tables of InputAxes. A str is u32
// length and bytes.
//
// Rest frames cost two bytes: a 30-minute headless run is well under 2 MB.

struct ReplayPointerEvent {
    UiInputWatch::Phase phase = UiInputWatch::Phase::Down;
    int pointerId = -1;
    Vec2 position{0.0f};
    Vec2 screenSize{0.0f};
};

struct ReplayPress {
    std::uint32_t ordinal = 0;  // among the world's buttons, inactive ones too
    std::string path;           // to tell a run that went another way
};

struct ReplayScreen {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool operator==(const ReplayScreen&) const = default;
};

struct ReplayFrame {
    float delta = 1.0f / 60.0f;  // real seconds
    // Before the frame.
    bool focusLost = false;
    ReplayScreen screen;
    // What the devices did, as the tick's input delivery handed it over.
    std::vector<ReplayPointerEvent> pointers;
    InputAxes::State devices;
    // At the pilot's turn in the frame.
    std::vector<ReplayPress> presses;
    bool pilotTookWheel = false;
    std::optional<InputAxes::State> pilotAxes;
    std::optional<VehicleControls> pilotControls;
};

struct ReplayHeader {
    std::string gameVersion;
    std::uint64_t assetsHash = 0;
    std::uint64_t seed = 1;
    std::int64_t wallClockStart = 0;
    std::string firstScene;
    bool autopilot = false;
    std::optional<float> hour;
    std::vector<std::pair<std::string, PreferenceValue>> progress;
    std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

// A name a replay may write into a data folder: no folders, nothing hidden.
bool IsPlainFileName(const std::string& name);

// A file that is not a whole replay: what is wrong and where.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplayWriter {
public:
    explicit ReplayWriter(const ReplayHeader& header);
    void Add(const ReplayFrame& frame);
    std::size_t frameCount() const { return frames_; }
    // The whole file.
    std::string Finish(int exitCode) const;
    // Written whole or not at all; false with `error` set.
    static bool Save(const std::filesystem::path& file, const std::string& bytes, std::string& error);

private:
    std::string header_;
    std::string body_;
    std::size_t frames_ = 0;
    ReplayFrame previous_;
};

class ReplayReader {
public:
    // Checks the whole of `bytes`; a ReplayError names `name` and the byte.
    ReplayReader(std::string bytes, std::string name);
    static ReplayReader FromFile(const std::filesystem::path& file);

    const ReplayHeader& header() const { return header_; }
    std::size_t frameCount() const { return frameCount_; }
    int exitCode() const { return exitCode_; }
    // The frames in order; false after the last.
    bool Next(ReplayFrame& frame);

private:
    std::string bytes_;
    std::string name_;
    ReplayHeader header_;
    std::size_t frameCount_ = 0;
    std::size_t firstFrame_ = 0;
    std::size_t at_ = 0;
    std::size_t played_ = 0;
    int exitCode_ = 0;
    ReplayFrame previous_;
};

}  // namespace busline
