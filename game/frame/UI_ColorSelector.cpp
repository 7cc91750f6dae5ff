/*
 * Copies the selected colour block into the store each frame as sixteen floats, four channels
 * under each of four prefixes. UI_ColorApply reads them back through the same prefix constants, so
 * the two components need no reference to each other.
 */
#include "frame/UI_ColorSelector.h"

#include "core/Engine.h"
#include "frame/Progress.h"

namespace busline {

void UI_ColorSelector::Update() {
    SetColorWithPrefix(kMainPrefix, SelectedColorBlock.MainColor);
    SetColorWithPrefix(kSecondaryPrefix, SelectedColorBlock.SecondaryColor);
    SetColorWithPrefix(kTextPrefix, SelectedColorBlock.TextColor);
    SetColorWithPrefix(kSecondaryTextPrefix, SelectedColorBlock.SecondaryTextColor);
}

void UI_ColorSelector::SetColorWithPrefix(const std::string& prefix, const Color& color) {
    PreferenceStore& prefs = Engine::Current().prefs();
    // Runs every frame: an unchanged value is not committed to disk again.
    const auto write = [&](char channel, float value) {
        const std::string key = Progress::ThemeColorKey(prefix, channel);
        // The type is checked first: a key that does not hold a float is written even if
        // GetFloat's answer would equal the new value.
        if (prefs.TypeOf(key) != ValueType::Float || prefs.GetFloat(key) != value) prefs.SetFloat(key, value);
    };
    write('R', color.r);
    write('G', color.g);
    write('B', color.b);
    write('A', color.a);
}

void UI_ColorSelector::Describe(TypeBuilder<UI_ColorSelector>& t) {
    t.Field("SelectedColorBlock", &UI_ColorSelector::SelectedColorBlock);
}

}  // namespace busline
