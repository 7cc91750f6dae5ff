/*
 * Walks a PNG chunk by chunk, joins the IDAT data into one zlib stream, unpacks its stored blocks
 * and strips the filter byte from each row. Any mismatch ends decoding at once with a result that
 * carries only the error text.
 */
#include "TestPng.h"

#include <fstream>
#include <iterator>

#include "content/PngEncoder.h"

namespace busline::test {
namespace {
// The casts come before the shifts because a byte promotes to signed int, where a high bit shifted
// by 24 would not fit.
std::uint32_t BigEndian(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]; }

DecodedPng Fail(std::string why) {
    DecodedPng d;
    d.error = std::move(why);
    return d;
}
}  // namespace

DecodedPng DecodeStoredPng(const std::vector<std::uint8_t>& png) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return Fail("no PNG signature");
    DecodedPng out;
    std::vector<std::uint8_t> zlib;
    bool ended = false;
    for (std::size_t at = 8; at < png.size() && !ended;) {
        // A chunk costs 12 bytes beyond its data: length, type and CRC, four each.
        if (at + 12 > png.size()) return Fail("truncated chunk");
        const std::uint32_t length = BigEndian(&png[at]);
        if (at + 12 + length > png.size()) return Fail("chunk runs past the end");
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length field, hence length + 4 from the
        // type onwards.
        if (PngEncoder::Crc32(&png[at + 4], length + 4) != BigEndian(data + length)) return Fail("bad CRC in " + type);
        if (type == "IHDR") {
            out.width = static_cast<int>(BigEndian(data));
            out.height = static_cast<int>(BigEndian(data + 4));
            if (data[8] != 8 || data[9] != 6) return Fail("not 8-bit RGBA");
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) return Fail("no IEND");
    if (zlib.size() < 6 || zlib[0] != 0x78) return Fail("not a zlib stream");
    std::vector<std::uint8_t> raw;
    // Skips the two-byte zlib header.
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size()) return Fail("truncated deflate block");
        last = (zlib[at] & 1) != 0;
        // Bit 0 marks the last block. The remaining bits must be zero, which includes the two type
        // bits that read 00 for a stored block.
        if ((zlib[at] >> 1) != 0) return Fail("not a stored block");
        // Deflate lengths are little-endian, unlike PNG's: bytes 0x34 0x12 give 0x1234. The second
        // field is the complement of the first.
        const std::size_t n = zlib[at + 1] | (std::size_t(zlib[at + 2]) << 8);
        const std::size_t check = zlib[at + 3] | (std::size_t(zlib[at + 4]) << 8);
        if ((n ^ 0xFFFF) != check) return Fail("stored block length check fails");
        at += 5;
        if (at + n > zlib.size()) return Fail("stored block runs past the end");
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at), zlib.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    if (at + 4 > zlib.size() || BigEndian(&zlib[at]) != PngEncoder::Adler32(raw.data(), raw.size())) return Fail("bad Adler-32");
    const auto rowBytes = static_cast<std::size_t>(out.width) * 4;
    // Each row has one filter byte in front: 2 x 3 pixels need (8 + 1) * 3 = 27 bytes.
    if (raw.size() != (rowBytes + 1) * static_cast<std::size_t>(out.height)) return Fail("pixel data has the wrong size");
    for (int y = 0; y < out.height; ++y) {
        const auto row = raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * (rowBytes + 1));
        if (*row != 0) return Fail("filtered row");
        out.rgba.insert(out.rgba.end(), row + 1, row + 1 + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return out;
}

// A file that cannot be opened gives an empty vector, which DecodeStoredPng then reports as having
// no signature.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace busline::test
