/*
 * Decodes in two steps: the header is read first and its size checked, then the pixels are
 * converted into a buffer of known size. Failures fill error and return nothing.
 */
#include "image/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace busline {

std::optional<DecodedImage> PngDecoder::Decode(const std::string& bytes, std::string& error) {
    // The simplified API: libpng checks the stream and converts for us.
    png_image image;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a PNG picture: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // At 2048 pixels a side and 4 bytes each, the buffer below never exceeds 16 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        error = "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels is refused (at most " +
                std::to_string(kMaxSide) + " a side)";
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the rows bottom first.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // This call releases libpng's own state as it finishes, so the success path needs no
    // png_image_free.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), stride, nullptr)) {
        error = std::string("broken PNG picture: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace busline
