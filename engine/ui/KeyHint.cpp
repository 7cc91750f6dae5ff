#include "ui/KeyHint.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Image.h"
#include "ui/KeyShortcut.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace busline {
namespace {
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

std::string KeyHint::CapText(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
        {"Left", "\u2190"}, {"Right", "\u2192"}, {"Up", "\u2191"}, {"Down", "\u2193"}, {"Escape", "Esc"},
        {"Return", "Enter"}, {"Backspace", "\u232B"}, {"Left Shift", "Shift"}, {"Right Shift", "Shift"},
    };
    for (auto [name, shown] : kShort) {
        if (SameName(key, name)) return std::string(shown);
    }
    std::string text(key);
    if (text.size() == 1) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string KeyHint::shownAction() const {
    if (!action.empty()) return action;
    // The cap sits on its button or is one itself.
    if (const auto* shortcut = gameObject().GetComponent<KeyShortcut>()) return shortcut->action;
    if (const Transform* button = transform().parent())
        if (const auto* shortcut = button->gameObject().GetComponent<KeyShortcut>()) return shortcut->action;
    return {};
}

void KeyHint::Refresh() {
    const std::string shown = shownAction();
    const auto& keys = InputAxes::Of(world().engine()).KeysFor(shown);
    const std::string cap = shown.empty() || keys.empty() ? std::string() : CapText(keys.front());
    Text* text = label ? label.get() : gameObject().GetComponentInChildren<Text>(true);
    if (text && text->text != cap) text->text = cap;
    if (auto* image = gameObject().GetComponent<Image>()) image->setEnabled(!cap.empty());
    if (auto* layout = gameObject().GetComponent<RectTransform>()) {
        const auto chars = static_cast<float>(std::count_if(cap.begin(), cap.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        layout->sizeDelta.x = std::max(layout->sizeDelta.y + 6.0f, padding + charWidth * chars);
    }
}

void KeyHint::Describe(TypeBuilder<KeyHint>& t) {
    t.Field("action", &KeyHint::action).Field("label", &KeyHint::label).Field("charWidth", &KeyHint::charWidth).Field("padding", &KeyHint::padding);
}

}  // namespace busline
