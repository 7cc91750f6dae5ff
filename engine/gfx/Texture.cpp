/*
 * Owns one GL texture name from construction to destruction; uploads and binds all go through the
 * GL_TEXTURE_2D binding of a texture unit, replacing what was bound there.
 */
#include "gfx/Texture.h"

#include <epoxy/gl.h>

#include <utility>

namespace busline {

Texture::Texture(int width, int height, const std::uint8_t* pixels) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are packed tightly: under an alignment of 8, a 3 pixel row of 12 bytes would be read as
    // 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Id 0 marks the source as empty, so its destructor leaves the texture alone.
Texture::Texture(Texture&& other) noexcept : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

void Texture::Update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Texture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace busline
