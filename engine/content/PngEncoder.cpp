/*
 * Packs RGBA pixels into a PNG byte stream and saves it to disk. Encode puts a filter byte before
 * each row, Zlib wraps the result in stored blocks, and Chunk frames it with a length and a
 * checksum. Write checks the dimensions against the buffer before calling Encode, which does no
 * checking itself, so direct callers must pass exactly width * height * 4 bytes.
 */
#include "content/PngEncoder.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace busline {
namespace {
// One entry per byte value, holding the effect of shifting its eight bits out low bit first. For n
// = 128, seven plain shifts leave 1 and the eighth yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();
// A stored block's length field has 16 bits.
constexpr std::size_t kMaxStoredBlock = 65535;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The checksum covers type and data but not the length, hence typeAt and the extra 4. An empty
// chunk still takes 12 bytes.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, PngEncoder::Crc32(out.data() + typeAt, data.size() + 4));
}

std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets its final block. 70000 bytes become a block of
    // 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const std::size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length again with its bits inverted, low byte first: 4465 is 0x1171, stored as 71 11
        // 8E EE.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Taken over the raw bytes, not the blocks, and big-endian unlike the lengths above.
    PutBigEndian(z, PngEncoder::Adler32(raw.data(), raw.size()));
    return z;
}
}  // namespace

// Inverting on entry and exit lets a caller pass an earlier result as `crc` to continue over more
// data.
std::uint32_t PngEncoder::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t PngEncoder::Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at each byte keeps both sums within 16 bits, as the packed return needs.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngEncoder::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter: 2x2 pixels give 18 bytes.
    raw.reserve(h * (w * 4 + 1));
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * w * 4), rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * w * 4));
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return png;
}

bool PngEncoder::Write(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Signs are tested first, since a negative size cast to size_t would turn huge.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "screenshot " + path.string() + ": " + std::to_string(width) + "x" + std::to_string(height) + " does not match " +
                std::to_string(rgba.size()) + " bytes of pixels";
        return false;
    }
    const auto png = Encode(width, height, rgba);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open also leaves the stream in a failed state, so it is reported here too.
    if (!file) {
        error = "cannot write screenshot " + path.string();
        return false;
    }
    return true;
}

}  // namespace busline
