/*
 * Encodes images with PngEncoder and reads them back with the test decoder DecodeStoredPng, so a
 * mistake shows up as a decode error or as changed pixels. Other tests pin the checksums and the
 * errors reported by Write, and the screenshot test compares a saved file with a capture of the
 * same scene.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "TestPng.h"
#include "content/PngEncoder.h"

namespace busline::test {
namespace {

// The channels follow different formulas, so swapped channels or shifted rows change the result.
// Values wrap at 256: x = 37 gives 259, stored as 3.
std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t(x ^ y), std::uint8_t(255 - x)});
    }
    return rgba;
}

TEST(PngEncoder, ChecksumsMatchKnownValues) {
    const std::string text = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(PngEncoder::Crc32(p, text.size()), 0xCBF43926u);
    EXPECT_EQ(PngEncoder::Adler32(p, text.size()), 0x091E01DEu);
}

// Sizes around the 65535-byte stored block limit, and a single pixel.
TEST(PngEncoder, RoundTripsPixelsExactly) {
    // PNG puts a filter byte before each row, so 128x128 holds 128 * 513 = 65664 bytes and needs a
    // second block, while 257x130 holds 133770 and needs a third.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{128, 128}, std::pair{257, 130}}) {
        const auto pixels = Pattern(w, h);
        const DecodedPng d = DecodeStoredPng(PngEncoder::Encode(w, h, pixels));
        ASSERT_EQ(d.error, "") << w << "x" << h;
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_EQ(d.rgba, pixels) << w << "x" << h;
    }
}

TEST(PngEncoder, WriteRejectsMismatchedSizeAndUnwritablePath) {
    std::string error;
    // A 4x4 image needs 64 bytes and gets 10. The second call has the right 4 bytes, leaving only
    // the path to fail.
    EXPECT_FALSE(PngEncoder::Write("/tmp/never.png", 4, 4, std::vector<std::uint8_t>(10), error));
    EXPECT_NE(error.find("4x4"), std::string::npos) << error;
    EXPECT_FALSE(PngEncoder::Write("/nonexistent-dir/shot.png", 1, 1, std::vector<std::uint8_t>(4), error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

class ScreenshotTest : public GfxFixture {};

TEST_F(ScreenshotTest, FileHoldsTheBackBufferTopRowFirst) {
    AddCamera({0, 1, -6}, {0, 0, 0});
    AddBox("Red", {0, 1, 0}, {1, 0, 0, 1});
    const auto path = root / "shot.png";
    ASSERT_TRUE(view->SaveScreenshot(engine(), path)) << view->lastError();
    const CapturedFrame frame = view->Capture(engine());
    const DecodedPng d = DecodeStoredPng(ReadFileBytes(path.string()));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, frame.width);
    EXPECT_EQ(d.height, frame.height);
    // Equality ties the file to the capture; the colour checks below then settle which way up both
    // are.
    EXPECT_EQ(d.rgba, frame.rgba);
    // The sky's zenith is at the top: the top row is bluer than red, the box is in the middle.
    const std::uint8_t* middle = frame.pixel(frame.width / 2, frame.height / 2);
    EXPECT_GT(middle[0], middle[2]);
    const std::uint8_t* top = frame.pixel(frame.width / 2, 0);
    EXPECT_GT(top[2], top[0]);
}

}  // namespace
}  // namespace busline::test
