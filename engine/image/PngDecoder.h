#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace busline {

// An RGBA8 picture, the bottom row first (as textures take it).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes PNG bytes from an untrusted source: any colour type becomes RGBA8,
// and pictures larger than kMaxSide a side are refused before any pixel
// memory is taken. A broken file gives nothing and `error` says why.
class PngDecoder {
public:
    static constexpr int kMaxSide = 2048;
    static std::optional<DecodedImage> Decode(const std::string& bytes, std::string& error);
};

}  // namespace busline
