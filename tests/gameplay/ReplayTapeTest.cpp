/*
 * Tests the replay format by writing a tape to a string in memory and reading it back, whole or
 * damaged. A ReplayWriter takes the header first, then frames through Add, and Finish closes the
 * tape with the exit code. The ReplayReader constructor checks the tape right through to its end
 * mark, so damage shows up there as a ReplayError, before Next hands out any frame. The damage
 * tests start from one sample tape and rely on its byte layout: magic, format number, rest of the
 * header, frame count, frames, exit code, end mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/ReplayTape.h"

namespace busline {
namespace {

// The values are picked to show losses: the hash needs all 64 bits, and progress holds an integer,
// a float and a string, so each kind must come back as the same type.
ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.gameVersion = "9.9.9";
    h.assetsHash = 0x1234567890abcdefull;
    h.seed = 42;
    h.wallClockStart = 1'800'000'000;
    h.firstScene = "Gameplay";
    h.autopilot = true;
    h.hour = 21.5f;
    h.progress = {{"TotalCoins", 250}, {"Volume", 0.75f}, {"SelectedVehicle", std::string("Coach")}};
    h.files = {{"com.example.xml", "<settings/>"}};
    return h;
}

// Two states made with the same x compare equal, so frames can repeat or change their input just
// by this number.
InputAxes::State Walking(float x) {
    InputAxes::State s;
    s.axes["Horizontal"] = {0.0f, 0.0f, x};
    s.buttons["Brake"] = {true, true, false};
    s.deltas["Mouse X"] = -2.5f;
    s.lastSource = InputSource::Gamepad;
    s.keyPressed = "J";
    return s;
}

// Neighbouring frames repeat some values and drop others: the devices hold through frames 1 and 2
// and are back to default in 3, while the screen stays from 2 onwards. A reader that lost a
// repeated value, or carried a stale one over, would fail the comparison. Frame 0 is all defaults.
std::vector<ReplayFrame> SampleFrames() {
    std::vector<ReplayFrame> frames(5);
    frames[1].delta = 0.021f;
    frames[1].pointers = {{UiInputWatch::Phase::Down, -1, {100.0f, 200.0f}, {1280.0f, 720.0f}},
                          {UiInputWatch::Phase::Up, -1, {101.0f, 200.0f}, {1280.0f, 720.0f}}};
    frames[1].devices = Walking(0.5f);
    frames[2].delta = 0.021f;
    frames[2].devices = Walking(0.5f);
    frames[2].screen = {1920, 1080, true};
    frames[2].focusLost = true;
    frames[3].delta = 0.021f;
    frames[3].screen = {1920, 1080, true};
    frames[3].presses = {{17, "Canvas/Dialog/Ok"}};
    frames[3].pilotTookWheel = true;
    frames[3].pilotAxes = Walking(-1.0f);
    // Steer and gear are negative so that a lost sign is noticed.
    frames[3].pilotControls = VehicleControls{0.8f, 0.0f, -0.25f, false, -1};
    frames[4].delta = 0.021f;
    frames[4].screen = {1920, 1080, true};
    return frames;
}

std::string SampleFile() {
    ReplayWriter writer(SampleHeader());
    for (const ReplayFrame& f : SampleFrames()) writer.Add(f);
    return writer.Finish(3);
}

// Floats are compared exactly, since a replay must feed back the very same numbers. The ASSERT
// lines guard the indexing and dereferencing below them; they leave only this helper, so the
// calling test goes on to the next frame.
void ExpectSameFrame(const ReplayFrame& a, const ReplayFrame& b, std::size_t i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(a.delta, b.delta);
    ASSERT_EQ(a.pointers.size(), b.pointers.size());
    for (std::size_t k = 0; k < a.pointers.size(); ++k) {
        EXPECT_EQ(a.pointers[k].phase, b.pointers[k].phase);
        EXPECT_EQ(a.pointers[k].pointerId, b.pointers[k].pointerId);
        EXPECT_EQ(a.pointers[k].position, b.pointers[k].position);
        EXPECT_EQ(a.pointers[k].screenSize, b.pointers[k].screenSize);
    }
    EXPECT_EQ(a.focusLost, b.focusLost);
    EXPECT_TRUE(a.devices == b.devices);
    EXPECT_TRUE(a.screen == b.screen);
    ASSERT_EQ(a.presses.size(), b.presses.size());
    for (std::size_t k = 0; k < a.presses.size(); ++k) {
        EXPECT_EQ(a.presses[k].ordinal, b.presses[k].ordinal);
        EXPECT_EQ(a.presses[k].path, b.presses[k].path);
    }
    EXPECT_EQ(a.pilotTookWheel, b.pilotTookWheel);
    ASSERT_EQ(a.pilotAxes.has_value(), b.pilotAxes.has_value());
    if (a.pilotAxes) {
        EXPECT_TRUE(*a.pilotAxes == *b.pilotAxes);
    }
    ASSERT_EQ(a.pilotControls.has_value(), b.pilotControls.has_value());
    if (a.pilotControls) {
        EXPECT_EQ(a.pilotControls->throttle, b.pilotControls->throttle);
        EXPECT_EQ(a.pilotControls->steer, b.pilotControls->steer);
        EXPECT_EQ(a.pilotControls->gear, b.pilotControls->gear);
    }
}

TEST(ReplayTape, EveryPartOfTheHeaderAndTheFramesComesBack) {
    ReplayReader reader(SampleFile(), "sample.replay");
    const ReplayHeader& h = reader.header();
    EXPECT_EQ(h.gameVersion, "9.9.9");
    EXPECT_EQ(h.assetsHash, 0x1234567890abcdefull);
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.wallClockStart, 1'800'000'000);
    EXPECT_EQ(h.firstScene, "Gameplay");
    EXPECT_TRUE(h.autopilot);
    EXPECT_EQ(h.hour, 21.5f);
    EXPECT_EQ(h.progress, SampleHeader().progress);
    EXPECT_EQ(h.files, SampleHeader().files);
    EXPECT_EQ(reader.exitCode(), 3);
    const auto frames = SampleFrames();
    ASSERT_EQ(reader.frameCount(), frames.size());
    // One frame object is reused for the whole loop, so Next must also clear what the previous
    // frame left, such as the pointers of frame 1.
    ReplayFrame f;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(reader.Next(f));
        ExpectSameFrame(f, frames[i], i);
    }
    EXPECT_FALSE(reader.Next(f));
}

TEST(ReplayTape, HalfAnHourOfDrivingIsAFewMegabytes) {
    ReplayHeader h = SampleHeader();
    ReplayWriter writer(h);
    // 108,000 frames at 60 a second. The limit of 3 MiB, 3,145,728 bytes, leaves about 29 bytes a
    // frame.
    const int frames = 30 * 60 * 60;
    for (int i = 0; i < frames; ++i) {
        ReplayFrame f;
        // The autopilot steers and presses the pedals anew every frame.
        f.pilotControls = VehicleControls{0.5f + 0.0001f * float(i % 100), 0.0f, 0.001f * float(i % 7), false, 1};
        // Device input is present in the first 60 of every 600 frames, and there it changes each
        // frame, so these frames cannot gain from repeats.
        if (i % 600 < 60) f.devices = Walking(float(i % 3));
        writer.Add(f);
    }
    const std::string file = writer.Finish(0);
    EXPECT_LT(file.size(), 3u << 20);
    EXPECT_EQ(ReplayReader(file, "long.replay").frameCount(), std::size_t(frames));
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Low byte first, the order the tape uses: 6 becomes 06 00 00 00. The four bytes must already
    // exist, as they are overwritten in place.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Where the sample's frames start: after the header and the frame count.
std::size_t FirstFrameOffset() {
    ReplayWriter writer(SampleHeader());
    // A tape without frames ends in count, exit code and end mark, 12 bytes in all. Taking them
    // off gives the start of the count, and adding 4 steps past it: a 212-byte tape has its count
    // at 200 and its frames from 204.
    return writer.Finish(0).size() - 4 /*count*/ - 4 /*exit*/ - 4 /*end*/ + 4;
}

TEST(ReplayTape, ABrokenFileIsRefusedWithItsNameAndWhere) {
    const std::string good = SampleFile();
    const std::size_t countAt = FirstFrameOffset() - 4;
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "not a busline replay"});
    cases.push_back({"wrong magic", "BLREPLAX" + good.substr(8), "not a busline replay"});
    cases.push_back({"another program's file", "GIF89a........................", "not a busline replay"});
    {
        std::string b = good;
        // The format number follows the eight magic bytes, so this changes its lowest byte.
        b[8] = 7;
        cases.push_back({"a newer format", b, "replay format 7, this game reads format 3"});
    }
    {
        std::string b = good;
        b[8] = 2;
        cases.push_back({"the format before the input was delivered inside the tick", b,
                         "replay format 2 (an older busline's), this game reads format 3"});
    }
    {
        std::string b = good;
        // Such a count must be refused for not fitting the file, not used to reserve memory.
        Put32(b, countAt, 0xffffffffu);
        cases.push_back({"a garbage frame count", b, "frames does not fit"});
    }
    {
        std::string b = good;
        // The sample has five frames, so the exit code and end mark get read as a sixth.
        Put32(b, countAt, 6);
        cases.push_back({"one frame too many", b, "frame 6"});
    }
    {
        std::string b = good;
        // The fifth frame's bytes are now taken for the exit code and end mark, and the mark does
        // not match.
        Put32(b, countAt, 4);
        cases.push_back({"one frame too few", b, "end mark"});
    }
    {
        std::string b = good;
        // The frames start right after the count; setting all bits in the first two bytes claims
        // parts the format does not have.
        b[countAt + 4] = static_cast<char>(0xff);
        b[countAt + 5] = static_cast<char>(0xff);
        cases.push_back({"a frame of unknown parts", b, "unknown parts"});
    }
    cases.push_back({"stray bytes", good + "x", "stray bytes"});
    {
        ReplayHeader h = SampleHeader();
        h.files = {{"../../home/player/.bashrc", "rm -rf"}};
        ReplayWriter writer(h);
        // The writer accepts the name, so it is the reader that has to refuse it.
        cases.push_back({"a path instead of a file name", writer.Finish(0), "not a plain file name"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReplayReader reader(c.bytes, "broken.replay");
            // Reached only if the constructor did not throw. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "read without an error";
        } catch (const ReplayError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("broken.replay: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_NE(message.find("at byte "), std::string::npos) << message;
        }
    }
}

TEST(ReplayTape, EveryCutOfTheFileIsRefusedNeverRead) {
    const std::string good = SampleFile();
    // Runs from the empty string to a tape short of just its last byte; the full length is left
    // out because it is valid.
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        EXPECT_THROW(ReplayReader(good.substr(0, size), "cut.replay"), ReplayError);
    }
}

TEST(ReplayTape, AnyByteSpoiltIsReadOrRefusedNeverACrash) {
    const std::string good = SampleFile();
    // Header and count are left alone. A changed byte may still decode, for instance as a
    // different steering value, so no error is demanded; but if one comes it must be a ReplayError
    // naming the file.
    for (std::size_t i = FirstFrameOffset(); i < good.size(); ++i) {
        for (char spoilt : {char(0x00), char(0x7f), char(0xee)}) {
            std::string bytes = good;
            bytes[i] = spoilt;
            try {
                ReplayReader reader(bytes, "spoilt.replay");
                ReplayFrame f;
                // Draining the tape makes Next decode the spoilt frames too, beyond what the
                // constructor checked.
                while (reader.Next(f)) {
                }
            } catch (const ReplayError& e) {
                EXPECT_NE(std::string(e.what()).find("spoilt.replay: "), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace busline
