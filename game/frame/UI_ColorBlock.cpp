/*
 * Registers the four theme colours by name, which lets UI_ColorSelector expose a whole block as a
 * single field.
 */
#include "frame/UI_ColorBlock.h"

namespace busline {

void UI_ColorBlock::Describe(RecordBuilder<UI_ColorBlock>& r) {
    r.Field("MainColor", &UI_ColorBlock::MainColor)
        .Field("SecondaryColor", &UI_ColorBlock::SecondaryColor)
        .Field("TextColor", &UI_ColorBlock::TextColor)
        .Field("SecondaryTextColor", &UI_ColorBlock::SecondaryTextColor);
}

}  // namespace busline
