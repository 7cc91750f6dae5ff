/*
 * Copies the back buffer into memory as top-first RGBA rows and hands such frames to the PNG
 * encoder.
 */
#include "gfx/FrameCapture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "content/PngEncoder.h"

namespace busline {

CapturedFrame FrameCapture::ReadBackBuffer(int width, int height) {
    // Negative sizes count as zero, so an empty frame returns before any GL call.
    CapturedFrame frame{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0) * 4))};
    if (frame.rgba.empty()) return frame;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must arrive unpadded: at alignment 8, a 3 pixel row of 12 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    // GL rows run bottom-up.
    const auto stride = static_cast<std::size_t>(width) * 4;
    // Swaps rows in pairs; with height 5, rows 0 and 4 then 1 and 3 trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        auto top = frame.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
        auto bottom = frame.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
    }
    return frame;
}

bool FrameCapture::SavePng(const std::filesystem::path& path, const CapturedFrame& frame, std::string& error) {
    return PngEncoder::Write(path, frame.width, frame.height, frame.rgba, error);
}

}  // namespace busline
