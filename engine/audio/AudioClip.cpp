/*
 * Builds clip descriptions holding a name, a length and either a generator or a file, without
 * loading samples. LoadAsset takes the length of a built-in sound from a table and that of any
 * other from the headers of its WAVE file. Unknown names and unreadable files end in a LoadError.
 */
#include "audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "core/AssetDatabase.h"

namespace busline {
namespace {

struct BuiltinClip {
    std::string_view name;
    float length;
};
// Lengths the synthesisers produce; loops (engine, indicator, rain, music) repeat these.
constexpr std::array<BuiltinClip, 9> kBuiltins{{
    {"builtin:click", 0.05f},
    {"builtin:coin", 0.4f},
    {"builtin:engine", 2.0f},
    {"builtin:door", 1.2f},
    {"builtin:indicator", 0.8f},  // one blink of the default indicator period
    {"builtin:rain", 4.0f},
    {"builtin:music", 64.0f},
    {"builtin:thunder", 6.0f},
    {"builtin:horn", 0.5f},
}};

// Builds a little-endian value whatever the host's byte order: 44 AC 00 00 in hex gives 44100. The
// unsigned bytes prevent sign extension, and the cast keeps the top byte from being shifted into a
// signed int's sign bit.
std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Seconds of sound in a RIFF/WAVE file: the data chunk's size over the byte rate.
float WavLength(const std::filesystem::path& path) {
    const std::string where = path.string() + ": ";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(where + "cannot open file");
    char header[12];
    if (!in.read(header, 12) || std::string_view(header, 4) != "RIFF" || std::string_view(header + 8, 4) != "WAVE") {
        throw LoadError(where + "not a WAVE file");
    }
    std::uint32_t byteRate = 0;
    char chunk[8];
    // Chunks are walked one by one, since others may stand before or between the two needed here.
    // The format chunk has to come before the data.
    while (in.read(chunk, 8)) {
        const std::string_view id(chunk, 4);
        const std::uint32_t size = ReadU32(chunk + 4);
        if (id == "fmt ") {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) throw LoadError(where + "format chunk too short");
            // The byte rate follows the format tag, channel count and sample rate, which take 2, 2
            // and 4 bytes.
            byteRate = ReadU32(fmt + 8);
            // Skips the rest of a longer format chunk plus the pad byte after an odd size: 18
            // skips 2, and 17 also skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) throw LoadError(where + "data before a valid format chunk");
            // For 16-bit mono at 44100 Hz the byte rate is 88200, so 176400 bytes of data last 2
            // seconds.
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw LoadError(where + "no data chunk");
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<AudioClip>(name, [&]() -> std::shared_ptr<const AudioClip> {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        // Names with this prefix never fall through to the disk; an unknown one fails with the
        // list of those that exist.
        if (name.starts_with("builtin:")) {
            for (const auto& b : kBuiltins) {
                if (b.name == name) {
                    clip->length = b.length;
                    // Cuts off the 8 characters of the prefix, so "builtin:coin" leaves "coin".
                    clip->generator = name.substr(8);
                    return clip;
                }
            }
            std::string list;
            for (const auto& b : kBuiltins) list += (list.empty() ? "" : ", ") + std::string(b.name);
            throw LoadError("no built-in sound \"" + name + "\" (there are " + list + ")");
        }
        clip->file = "audio/" + name + ".wav";
        // Checked before WavLength opens the file, so that the error names the sound as well as
        // the path.
        if (!assets.Exists(clip->file)) throw LoadError("no sound \"" + name + "\": " + assets.Resolve(clip->file).string() + " does not exist");
        clip->length = WavLength(assets.Resolve(clip->file));
        return clip;
    });
}

}  // namespace busline
