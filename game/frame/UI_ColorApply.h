#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// Tints its object's button, image and text with the interface theme that
// UI_ColorSelector publishes, re-read every frame so a theme change shows at
// once.
class UI_ColorApply : public Component {
public:
    enum class ContentType { Main = 0, Secondary = 1 };

    ContentType Type = ContentType::Main;
    bool Inverted = false;

    void Update() override;

    // The colour stored under prefix + "R", "G", "B", "A" (0 for absent parts).
    static Color GetColorWithPrefix(const std::string& prefix);
    // Red, green and blue become 1 minus themselves; alpha stays.
    static Color Inverse(const Color& color);

    static void Describe(TypeBuilder<UI_ColorApply>& t);

private:
    void ReadTheme();
    void ApplyToButtonOrImage() const;
    void ApplyToText() const;
    Color Shown(const Color& color) const { return Inverted ? Inverse(color) : color; }

    Color MainColor;
    Color SecondaryColor;
    Color TextColor;
    Color SecondaryTextColor;
};

}  // namespace busline
