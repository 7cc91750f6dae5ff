#pragma once
#include "core/TypeRegistry.h"

namespace busline {

// Padding inside a layout container, in reference pixels.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static void Describe(RecordBuilder<RectOffset>& r) {
        r.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
    }
};

}  // namespace busline
