#pragma once
#include <cstdint>

namespace busline {

// An RGBA8 GL texture, linear filtered and clamped. Row 0 of `pixels` is
// texture coordinate v = 0.
class Texture {
public:
    Texture(int width, int height, const std::uint8_t* pixels);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&&) = delete;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    void Bind(int unit = 0) const;
    // Replaces the pixels of a `width` x `height` block at (x, y).
    void Update(int x, int y, int width, int height, const std::uint8_t* pixels);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned int id_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace busline
