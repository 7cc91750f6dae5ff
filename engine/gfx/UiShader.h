#pragma once
#include "gfx/ShaderSources.h"

namespace busline {

// The UI's shader: textured triangles given in screen pixels, tinted by one
// colour, cut by an optional fill (horizontal, vertical, radial) over the
// image's own 0..1 square, and by an optional rounded-box mask (the minimap's
// round window).
class UiShader {
public:
    static const ShaderSource& Source();
};

}  // namespace busline
