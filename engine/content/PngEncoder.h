#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace busline {

// An uncompressed (zlib stored blocks) RGBA8 PNG writer: screenshots are
// rare and the encoder stays tiny.
class PngEncoder {
public:
    // `rgba` holds height rows of width pixels, the top row first.
    static std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
    // False with `error` naming the file when it cannot be written.
    static bool Write(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
};

}  // namespace busline
