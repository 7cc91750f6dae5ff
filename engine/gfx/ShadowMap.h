#pragma once

namespace busline {

// The sun's depth texture and the framebuffer that renders into it. Starts
// as a single texel so a shadow sampler always has a depth texture to read;
// Resize grows it when shadows are on and shrinks it back when they go off.
// Needs a current GL context for its whole life.
class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Reallocates only when the size changes; false if GL will not render to it.
    bool Resize(int resolution);
    // Targets the map, clears it and sets the viewport; End goes back to the
    // framebuffer that was bound before.
    void Begin();
    // The same, starting from a copy of `base`'s depth (of the same size) instead of a clear.
    void BeginFrom(const ShadowMap& base);
    void End();
    // On `unit`, with hardware comparison; `soft` filters between texels.
    void Bind(int unit, bool soft) const;
    int resolution() const { return resolution_; }

private:
    void Allocate(int resolution);

    unsigned int texture_ = 0;
    unsigned int framebuffer_ = 0;
    int resolution_ = 0;
    int previousFramebuffer_ = 0;
    bool complete_ = false;
};

}  // namespace busline
