#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "frame/UI_ColorBlock.h"

namespace busline {

// Publishes the chosen interface theme to the progress store every frame,
// where each UI_ColorApply picks it up.
class UI_ColorSelector : public Component {
public:
    // Store prefixes of the four theme colours; each is followed by "R", "G", "B", "A".
    static constexpr const char* kMainPrefix = "MainColor";
    static constexpr const char* kSecondaryPrefix = "SecondaryColor";
    static constexpr const char* kTextPrefix = "TextColor";
    static constexpr const char* kSecondaryTextPrefix = "SecondaryTextColor";

    UI_ColorBlock SelectedColorBlock;

    void Update() override;

    // Writes prefix + "R", "G", "B", "A" as floats into the running engine's store.
    static void SetColorWithPrefix(const std::string& prefix, const Color& color);

    static void Describe(TypeBuilder<UI_ColorSelector>& t);
};

}  // namespace busline
