/*
 * Keeps a key cap in step with the input bindings. Start fetches the axes and looks up the
 * shortcut and label once, so it has to run before Update. Update then reads the current action
 * and its first key each frame, and calls Refresh only when they differ from what was last laid
 * out. Refresh writes the text, the Image's enabled flag and the width.
 */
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
// Compares lengths as well, so "Up" does not match a longer name. The casts matter because tolower
// is undefined for negative char values.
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
    // Only one-byte names are raised: "p" shows as "P", while "Space" stays as written.
    if (text.size() == 1) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

namespace {
KeyShortcut* ShortcutFor(const GameObject& cap) {
    // The cap sits on its button or is one itself.
    if (auto* shortcut = cap.GetComponent<KeyShortcut>()) return shortcut;
    if (const Transform* button = cap.transform().parent()) return button->gameObject().GetComponent<KeyShortcut>();
    return nullptr;
}

// ActionNow returns a reference, so its empty result needs a string that outlives the call.
const std::string kNoText;
}  // namespace

std::string KeyHint::shownAction() const {
    if (!action.empty()) return action;
    // Looked up afresh rather than taken from shortcut_, so this also answers before Start.
    const KeyShortcut* shortcut = ShortcutFor(gameObject());
    return shortcut ? shortcut->action : std::string();
}

const std::string& KeyHint::ActionNow() const {
    if (!action.empty()) return action;
    return shortcut_ ? shortcut_->action : kNoText;
}

void KeyHint::Start() {
    axes_ = &InputAxes::Of(world().engine());
    shortcut_ = ShortcutFor(gameObject());
    text_ = label ? label.get() : gameObject().GetComponentInChildren<Text>(true);
    Update();
}

void KeyHint::Update() {
    const std::string& shown = ActionNow();
    const auto& keys = axes_->KeysFor(shown);
    const std::string& key = shown.empty() || keys.empty() ? kNoText : keys.front();
    // laidOut_ forces the first pass: an unbound cap would otherwise match the empty initial
    // strings and never be hidden.
    if (laidOut_ && shown == shownAction_ && key == shownKey_) return;
    Refresh(shown, key);
}

void KeyHint::Refresh(const std::string& shown, const std::string& key) {
    laidOut_ = true;
    shownAction_ = shown;
    shownKey_ = key;
    const std::string cap = key.empty() ? std::string() : CapText(key);
    if (text_ && text_->text != cap) text_->text = cap;
    if (auto* image = gameObject().GetComponent<Image>()) image->setEnabled(!cap.empty());
    if (auto* layout = gameObject().GetComponent<RectTransform>()) {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes: an arrow is three
        // bytes but one character.
        const auto chars = static_cast<float>(std::count_if(cap.begin(), cap.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        // With a height of 30 and the default widths, "Space" gets 10 + 5 * 8.5 = 52.5, while "P"
        // would need 18.5 and gets the minimum of 36.
        layout->sizeDelta.x = std::max(layout->sizeDelta.y + 6.0f, padding + charWidth * chars);
    }
}

void KeyHint::Describe(TypeBuilder<KeyHint>& t) {
    t.Field("action", &KeyHint::action).Field("label", &KeyHint::label).Field("charWidth", &KeyHint::charWidth).Field("padding", &KeyHint::padding);
}

}  // namespace busline
