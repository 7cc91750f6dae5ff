#pragma once
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// The four colours of one interface theme.
struct UI_ColorBlock {
    Color MainColor;
    Color SecondaryColor;
    Color TextColor;
    Color SecondaryTextColor;

    friend bool operator==(const UI_ColorBlock&, const UI_ColorBlock&) = default;

    static void Describe(RecordBuilder<UI_ColorBlock>& r);
};

}  // namespace busline
