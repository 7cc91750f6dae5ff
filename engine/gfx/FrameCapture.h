#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace busline {

// The back buffer's pixels, RGBA8, top row first (as images are stored).
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Row `y` counted from the top.
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
};

class FrameCapture {
public:
    // Reads the current context's back buffer (call before swapping).
    static CapturedFrame ReadBackBuffer(int width, int height);
    static bool SavePng(const std::filesystem::path& path, const CapturedFrame& frame, std::string& error);
};

}  // namespace busline
