#pragma once
// Reads back the PNGs our encoder writes (8-bit RGBA, stored deflate blocks,
// no filtering), checking every CRC and the zlib checksum on the way.
#include <cstdint>
#include <string>
#include <vector>

namespace busline::test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    std::string error;               // empty when decoding worked
};

DecodedPng DecodeStoredPng(const std::vector<std::uint8_t>& png);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace busline::test
