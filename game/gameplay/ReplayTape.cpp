/*
 * Turns a recorded run into bytes and back. The writer encodes the header at once and appends each
 * frame to a separate body, since the frame count between them is known only at Finish. Frames are
 * stored as differences from the frame before, so writer and reader each keep a previous frame,
 * and frames must be read in order from the first. Each Write function has a Read function that
 * must take the same fields in the same order and widths. The reader's constructor goes through
 * all the bytes and throws ReplayError on bad input before Next gives out a frame.
 */
#include "gameplay/ReplayTape.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace busline {
namespace {

constexpr char kMagic[] = "BLREPLAY";
constexpr std::size_t kMagicSize = 8;
constexpr char kEnd[] = "END!";
constexpr std::size_t kEndSize = 4;
// ReadHeader accepts exactly this number, so a change to the layout needs a new one, or existing
// files would be read wrongly.
constexpr std::uint16_t kFormat = 3;

// These values are stored in the file, so they must not be renumbered. A new part needs the next
// free bit, and kAllBits must grow with it (now 1 + 2 + 4 and so on up to 256 = 511), or ReadFrame
// refuses the frame.
enum FrameBits : std::uint16_t {
    kDelta = 1,
    kPointers = 2,
    kFocusLost = 4,
    kDevices = 8,
    kScreen = 16,
    kPresses = 32,
    kTookWheel = 64,
    kPilotAxes = 128,
    kPilotControls = 256,
    kAllBits = 511,
};

// Appends to a string it does not own, which must outlive it.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}
    template <class T>
    void Int(T value) {
        using U = std::make_unsigned_t<T>;
        U bits = static_cast<U>(value);
        // The lowest byte goes first whatever the machine's own order: a 16-bit 0x1234 is written
        // as 34 12. The shift is done on the unsigned type, so negative numbers work the same way.
        for (std::size_t i = 0; i < sizeof(T); ++i, bits = static_cast<U>(bits >> 8)) out_.push_back(static_cast<char>(bits & 0xff));
    }
    // The exact bits are stored, so a replayed float is the recorded one and not a rounded text of
    // it.
    void Float(float value) { Int(std::bit_cast<std::uint32_t>(value)); }
    void Str(const std::string& text) {
        Int(static_cast<std::uint32_t>(text.size()));
        out_ += text;
    }
    void Raw(const char* text, std::size_t size) { out_.append(text, size); }

private:
    std::string& out_;
};

// Holds references to the bytes and the name, so both must stay in place while it lives. A read
// checks the length before it touches the bytes, which keeps `at_` at or below the size; left()
// relies on that, as its subtraction would wrap around otherwise.
class ByteReader {
public:
    ByteReader(const std::string& bytes, const std::string& name, std::size_t at = 0) : bytes_(bytes), name_(name), at_(at) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayError(name_ + ": " + what + " (at byte " + std::to_string(at_) + ")");
    }
    std::size_t at() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }
    void Need(std::size_t count, const char* what) const {
        if (left() < count) Fail(std::string("cut short in ") + what);
    }
    template <class T>
    T Int(const char* what) {
        Need(sizeof(T), what);
        using U = std::make_unsigned_t<T>;
        U bits = 0;
        // The step through unsigned char matters where char is signed: a byte 0xff would otherwise
        // become -1 and set all the higher bits too.
        for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i));
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    float Float(const char* what) { return std::bit_cast<float>(Int<std::uint32_t>(what)); }
    std::string Str(const char* what) {
        const auto size = Int<std::uint32_t>(what);
        // Checked before substr, which would quietly return a shorter text at the end of the
        // bytes.
        if (size > left()) Fail(std::string("a text of ") + std::to_string(size) + " bytes runs past the end in " + what);
        std::string text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }
    // Moves on only when the mark is there, so after a mismatch the error message still gives the
    // byte where it was expected.
    bool Matches(const char* mark, std::size_t size) {
        if (left() < size || bytes_.compare(at_, size, mark, size) != 0) return false;
        at_ += size;
        return true;
    }
    // A count of items of at least `itemSize` bytes each that must fit in what is left.
    std::size_t Count(std::size_t count, std::size_t itemSize, const char* what) const {
        // Dividing avoids the overflow that count * itemSize could have. With 100 bytes left and
        // 21 a pointer event, 4 events may fit and a count of 5 fails before the loop starts.
        if (count > left() / std::max<std::size_t>(itemSize, 1)) {
            Fail(std::string("a count of ") + std::to_string(count) + " " + what + " does not fit in the " + std::to_string(left()) + " bytes left");
        }
        return count;
    }

private:
    const std::string& bytes_;
    const std::string& name_;
    std::size_t at_;
};

// The file keeps the place in the table and not the name, so reordering the declared axes or
// buttons changes what existing replays mean.
template <class Names>
std::uint8_t IndexOf(const Names& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return static_cast<std::uint8_t>(it - names.begin());
}

void WriteState(ByteWriter& w, const InputAxes::State& s) {
    const auto axes = InputAxes::DeclaredAxes();
    const auto buttons = InputAxes::DeclaredButtons();
    w.Int(static_cast<std::uint8_t>(s.axes.size()));
    for (const auto& [name, values] : s.axes) {
        w.Int(IndexOf(axes, name));
        for (float v : values) w.Float(v);
    }
    w.Int(static_cast<std::uint8_t>(s.buttons.size()));
    for (const auto& [name, b] : s.buttons) {
        w.Int(IndexOf(buttons, name));
        // A button that went down in this frame and is still held gives 1 | 2 = 3.
        w.Int(static_cast<std::uint8_t>((b.held ? 1 : 0) | (b.pressed ? 2 : 0) | (b.released ? 4 : 0)));
    }
    w.Int(static_cast<std::uint8_t>(s.deltas.size()));
    for (const auto& [name, amount] : s.deltas) {
        w.Int(IndexOf(axes, name));
        w.Float(amount);
    }
    w.Int(static_cast<std::uint8_t>(s.lastSource));
    w.Str(s.keyPressed);
}

template <class Names>
std::string NameAt(ByteReader& r, const Names& names, const char* what) {
    const auto index = r.Int<std::uint8_t>(what);
    // The index comes from the file, so it is checked before it is used on the table.
    if (index >= names.size()) r.Fail(std::string("no input ") + what + " number " + std::to_string(index));
    return std::string(names[index]);
}

InputAxes::State ReadState(ByteReader& r) {
    const auto axes = InputAxes::DeclaredAxes();
    const auto buttons = InputAxes::DeclaredButtons();
    InputAxes::State s;
    for (auto n = r.Int<std::uint8_t>("the input axes"); n > 0; --n) {
        std::string name = NameAt(r, axes, "axis");
        std::array<float, 3> values{};
        for (float& v : values) v = r.Float("an input axis");
        s.axes[name] = values;
    }
    for (auto n = r.Int<std::uint8_t>("the input buttons"); n > 0; --n) {
        std::string name = NameAt(r, buttons, "button");
        const auto bits = r.Int<std::uint8_t>("an input button");
        if (bits > 7) r.Fail("input button bits " + std::to_string(bits));
        s.buttons[name] = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    }
    for (auto n = r.Int<std::uint8_t>("the pointer motion"); n > 0; --n) {
        std::string name = NameAt(r, axes, "axis");
        s.deltas[name] = r.Float("the pointer motion");
    }
    const auto source = r.Int<std::uint8_t>("the last input source");
    // Checked before the cast, so that no number above Gamepad becomes an InputSource.
    if (source > static_cast<std::uint8_t>(InputSource::Gamepad)) r.Fail("input source " + std::to_string(source));
    s.lastSource = static_cast<InputSource>(source);
    s.keyPressed = r.Str("the key pressed");
    return s;
}

void WriteControls(ByteWriter& w, const VehicleControls& c) {
    w.Float(c.throttle);
    w.Float(c.brake);
    w.Float(c.steer);
    w.Int(static_cast<std::uint8_t>(c.handbrake ? 1 : 0));
    // One signed byte: a gear of -1 is written as 0xff and read back as -1.
    w.Int(static_cast<std::int8_t>(c.gear));
}

VehicleControls ReadControls(ByteReader& r) {
    VehicleControls c;
    c.throttle = r.Float("the vehicle controls");
    c.brake = r.Float("the vehicle controls");
    c.steer = r.Float("the vehicle controls");
    c.handbrake = r.Int<std::uint8_t>("the vehicle controls") != 0;
    c.gear = r.Int<std::int8_t>("the vehicle controls");
    return c;
}

void WriteHeader(ByteWriter& w, const ReplayHeader& h) {
    w.Raw(kMagic, kMagicSize);
    w.Int(kFormat);
    w.Str(h.gameVersion);
    w.Int(h.assetsHash);
    w.Int(h.seed);
    w.Int(h.wallClockStart);
    w.Str(h.firstScene);
    // Autopilot with a set hour gives 3. The hour itself follows only if its bit is set, so
    // ReadHeader must look at the flags before it reads on.
    w.Int(static_cast<std::uint8_t>((h.autopilot ? 1 : 0) | (h.hour ? 2 : 0)));
    if (h.hour) w.Float(*h.hour);
    w.Int(static_cast<std::uint32_t>(h.progress.size()));
    for (const auto& [key, value] : h.progress) {
        w.Str(key);
        // These type numbers must agree with the cases 1, 2 and 3 in ReadHeader. The value holds
        // one type at a time, so at most one of the lines below writes it.
        w.Int(static_cast<std::uint8_t>(TypeOf(value)));
        if (const int* i = std::get_if<int>(&value)) w.Int(static_cast<std::int32_t>(*i));
        if (const float* f = std::get_if<float>(&value)) w.Float(*f);
        if (const std::string* s = std::get_if<std::string>(&value)) w.Str(*s);
    }
    w.Int(static_cast<std::uint32_t>(h.files.size()));
    for (const auto& [name, contents] : h.files) {
        w.Str(name);
        w.Str(contents);
    }
}

ReplayHeader ReadHeader(ByteReader& r) {
    if (!r.Matches(kMagic, kMagicSize)) r.Fail("not a busline replay (it does not start with \"BLREPLAY\")");
    const auto format = r.Int<std::uint16_t>("the format number");
    if (format != kFormat) {
        // Format 2 put the devices' input between the frames, not inside them.
        const std::string whose = format < kFormat ? " (an older busline's)" : "";
        r.Fail("replay format " + std::to_string(format) + whose + ", this game reads format " + std::to_string(kFormat));
    }
    ReplayHeader h;
    h.gameVersion = r.Str("the game version");
    h.assetsHash = r.Int<std::uint64_t>("the assets hash");
    h.seed = r.Int<std::uint64_t>("the seed");
    h.wallClockStart = r.Int<std::int64_t>("the start time");
    h.firstScene = r.Str("the first scene");
    const auto flags = r.Int<std::uint8_t>("the flags");
    if (flags > 3) r.Fail("unknown flags " + std::to_string(flags));
    h.autopilot = (flags & 1) != 0;
    if (flags & 2) h.hour = r.Float("the hour");
    // The smallest stored value takes 9 bytes: 4 for the key's length, 1 for the type and 4 for a
    // number or a text's length.
    const std::size_t count = r.Count(r.Int<std::uint32_t>("the stored values"), 9, "stored values");
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = r.Str("a stored key");
        switch (r.Int<std::uint8_t>("a stored value's type")) {
            case 1: h.progress.emplace_back(std::move(key), static_cast<int>(r.Int<std::int32_t>("a stored number"))); break;
            case 2: h.progress.emplace_back(std::move(key), r.Float("a stored number")); break;
            case 3: h.progress.emplace_back(std::move(key), r.Str("a stored text")); break;
            default: r.Fail("stored value \"" + key + "\" has an unknown type");
        }
    }
    // A data file takes at least 8 bytes, the lengths of its name and its contents.
    const std::size_t files = r.Count(r.Int<std::uint32_t>("the data files"), 8, "data files");
    for (std::size_t i = 0; i < files; ++i) {
        std::string name = r.Str("a data file's name");
        // Refused while reading, so the names in a header that was read have all passed
        // IsPlainFileName.
        if (!IsPlainFileName(name)) r.Fail("data file name \"" + name + "\" is not a plain file name");
        h.files.emplace_back(std::move(name), r.Str("a data file"));
    }
    return h;
}

// On entry `f` must hold the frame before this one, or a default ReplayFrame for the first; on
// return it holds this one. `index` counts from 0 and serves only the messages, which count from
// 1.
void ReadFrame(ByteReader& r, ReplayFrame& f, std::size_t index) {
    const std::string where = "frame " + std::to_string(index + 1);
    const auto mask = r.Int<std::uint16_t>("a frame");
    // An unknown part has an unknown length, so nothing after it could be found.
    if (mask & ~kAllBits) r.Fail(where + " has unknown parts (mask " + std::to_string(mask) + ")");
    // What a frame does not repeat stays as the previous frame left it.
    f.pointers.clear();
    f.presses.clear();
    f.focusLost = (mask & kFocusLost) != 0;
    f.pilotTookWheel = (mask & kTookWheel) != 0;
    f.pilotAxes.reset();
    f.pilotControls.reset();
    if (mask & kDelta) {
        f.delta = r.Float("a frame length");
        // Written as a negated range so that a NaN, which fails both comparisons, is refused as
        // well.
        if (!(f.delta >= 0.0f && f.delta <= 10.0f)) r.Fail(where + " lasts " + std::to_string(f.delta) + " s");
    }
    if (mask & kPointers) {
        // An event is always 21 bytes: 1 for the phase, 4 for the id and 4 for each of the four
        // floats.
        const std::size_t count = r.Count(r.Int<std::uint16_t>("the pointer events"), 21, "pointer events");
        for (std::size_t i = 0; i < count; ++i) {
            ReplayPointerEvent e;
            const auto phase = r.Int<std::uint8_t>("a pointer event");
            if (phase > static_cast<std::uint8_t>(UiInputWatch::Phase::Up)) r.Fail(where + ": pointer phase " + std::to_string(phase));
            e.phase = static_cast<UiInputWatch::Phase>(phase);
            e.pointerId = r.Int<std::int32_t>("a pointer event");
            e.position.x = r.Float("a pointer event");
            e.position.y = r.Float("a pointer event");
            e.screenSize.x = r.Float("a pointer event");
            e.screenSize.y = r.Float("a pointer event");
            f.pointers.push_back(e);
        }
    }
    if (mask & kDevices) f.devices = ReadState(r);
    if (mask & kScreen) {
        f.screen.width = r.Int<std::int32_t>("the screen");
        f.screen.height = r.Int<std::int32_t>("the screen");
        f.screen.fullScreen = r.Int<std::uint8_t>("the screen") != 0;
    }
    if (mask & kPresses) {
        // At least 8 bytes a press: the ordinal and the length of the path.
        const std::size_t count = r.Count(r.Int<std::uint16_t>("the presses"), 8, "presses");
        for (std::size_t i = 0; i < count; ++i) {
            ReplayPress p;
            p.ordinal = r.Int<std::uint32_t>("a press");
            p.path = r.Str("a press");
            f.presses.push_back(std::move(p));
        }
    }
    if (mask & kPilotAxes) f.pilotAxes = ReadState(r);
    if (mask & kPilotControls) f.pilotControls = ReadControls(r);
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    // "a.json" passes; "a/b", "C:a" and an empty name do not. The test for a leading dot also
    // stops "." and "..".
    return !name.empty() && name.size() <= 255 && name.front() != '.' && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

ReplayWriter::ReplayWriter(const ReplayHeader& header) {
    ByteWriter w(header_);
    WriteHeader(w, header);
}

// For the first frame `previous_` is a default ReplayFrame, and the reader starts from the same
// one. The defaults in that struct are therefore part of the format: changing them changes how
// existing files read.
void ReplayWriter::Add(const ReplayFrame& f) {
    std::uint16_t mask = 0;
    if (std::bit_cast<std::uint32_t>(f.delta) != std::bit_cast<std::uint32_t>(previous_.delta)) mask |= kDelta;
    if (!f.pointers.empty()) mask |= kPointers;
    if (f.focusLost) mask |= kFocusLost;
    if (!(f.devices == previous_.devices)) mask |= kDevices;
    if (!(f.screen == previous_.screen)) mask |= kScreen;
    if (!f.presses.empty()) mask |= kPresses;
    if (f.pilotTookWheel) mask |= kTookWheel;
    if (f.pilotAxes) mask |= kPilotAxes;
    if (f.pilotControls) mask |= kPilotControls;
    ByteWriter w(body_);
    // The mask comes first and the parts follow in the order ReadFrame takes them. A frame with
    // one pointer event and nothing else new has mask 2 and takes 2 + 2 + 21 = 25 bytes.
    w.Int(mask);
    if (mask & kDelta) w.Float(f.delta);
    if (mask & kPointers) {
        w.Int(static_cast<std::uint16_t>(f.pointers.size()));
        for (const ReplayPointerEvent& e : f.pointers) {
            w.Int(static_cast<std::uint8_t>(e.phase));
            w.Int(static_cast<std::int32_t>(e.pointerId));
            w.Float(e.position.x);
            w.Float(e.position.y);
            w.Float(e.screenSize.x);
            w.Float(e.screenSize.y);
        }
    }
    if (mask & kDevices) WriteState(w, f.devices);
    if (mask & kScreen) {
        w.Int(static_cast<std::int32_t>(f.screen.width));
        w.Int(static_cast<std::int32_t>(f.screen.height));
        w.Int(static_cast<std::uint8_t>(f.screen.fullScreen ? 1 : 0));
    }
    if (mask & kPresses) {
        w.Int(static_cast<std::uint16_t>(f.presses.size()));
        for (const ReplayPress& p : f.presses) {
            w.Int(p.ordinal);
            w.Str(p.path);
        }
    }
    if (mask & kPilotAxes) WriteState(w, *f.pilotAxes);
    if (mask & kPilotControls) WriteControls(w, *f.pilotControls);
    // Only these three carry over from frame to frame; ReadFrame resets the other parts, so a
    // frame has to state them itself.
    previous_.delta = f.delta;
    previous_.devices = f.devices;
    previous_.screen = f.screen;
    ++frames_;
}

// Works on a copy of the header and changes no member, so frames can still be added and the file
// built again.
std::string ReplayWriter::Finish(int exitCode) const {
    std::string out = header_;
    ByteWriter w(out);
    w.Int(static_cast<std::uint32_t>(frames_));
    out += body_;
    w.Int(static_cast<std::int32_t>(exitCode));
    w.Raw(kEnd, kEndSize);
    return out;
}

bool ReplayWriter::Save(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    // Beside the target, then renamed over it: a reader never sees half a file.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write \"" + partial.string() + "\"";
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, because buffered bytes may be written only now and a full disk
        // may show only here.
        out.close();
        if (!out) {
            error = "cannot write \"" + partial.string() + "\" (disk full?)";
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    // With an error code the rename reports a failure instead of throwing, so the partial file can
    // be removed.
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot move the replay to \"" + file.string() + "\": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

ReplayReader::ReplayReader(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {
    // Reads from the members and not from the parameters, which have been moved from by now.
    ByteReader r(bytes_, name_);
    header_ = ReadHeader(r);
    // Two bytes a frame at least.
    frameCount_ = r.Count(r.Int<std::uint32_t>("the frame count"), 2, "frames");
    firstFrame_ = r.at();
    // Every frame is read once now, so a broken file fails before it plays.
    ReplayFrame frame;
    for (std::size_t i = 0; i < frameCount_; ++i) {
        // The count check above allows for the smallest frames only; longer ones can use up the
        // bytes early, and this names the frame that is missing.
        if (r.left() < 2) r.Fail("cut short: frame " + std::to_string(i + 1) + " of " + std::to_string(frameCount_) + " is missing");
        ReadFrame(r, frame, i);
    }
    exitCode_ = r.Int<std::int32_t>("the exit code");
    if (!r.Matches(kEnd, kEndSize)) r.Fail("no end mark after the last frame (cut short or wrong frame count)");
    if (r.left() != 0) r.Fail(std::to_string(r.left()) + " stray bytes after the end mark");
    // Back to the first frame for Next. The check used a frame of its own, so `previous_` still
    // has the defaults the first frame builds on.
    at_ = firstFrame_;
}

ReplayReader ReplayReader::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(file.string() + ": cannot open it");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReplayError(file.string() + ": cannot read it");
    return ReplayReader(std::move(bytes), file.string());
}

bool ReplayReader::Next(ReplayFrame& frame) {
    if (played_ >= frameCount_) return false;
    // Made anew for each frame from the saved offset: a ByteReader kept as a member would refer to
    // the old object's strings after a copy or a move.
    ByteReader r(bytes_, name_, at_);
    // Decodes over the previous frame to fill in what is not repeated. The caller gets a copy, so
    // changing it does not disturb the next frame.
    ReadFrame(r, previous_, played_);
    at_ = r.at();
    ++played_;
    frame = previous_;
    return true;
}

}  // namespace busline
