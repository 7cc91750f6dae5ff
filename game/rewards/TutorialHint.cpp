/*
 * Words a tutorial hint for the input device used last. Refresh() asks for the current source,
 * Wording() picks the matching template, and FillActions() swaps its {Action} marks for the bound
 * key or button. As this is redone on enabling and on each update, the hint follows a change of
 * device or binding.
 */
#include "rewards/TutorialHint.h"

#include <cctype>
#include <utility>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/KeyHint.h"
#include "ui/Text.h"

namespace busline {
namespace {

// Replaces each {Action} in `text` with name(action).
template <class Name>
std::string FillActions(const std::string& text, Name name) {
    // For "Press {Brake} now" the braces are at 6 and 12: "Press " is copied, name("Brake") added,
    // and the search resumes at 13 for " now".
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
        // With no further complete pair the rest is copied as it is, including a "{" that is not
        // closed.
        if (close == std::string::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        out += name(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out;
}

}  // namespace

// Looks the raw name up in the table; a name not listed, such as "x", is returned in capitals.
std::string TutorialHint::PadButtonName(std::string_view button) {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"leftshoulder", "LB"},      {"rightshoulder", "RB"},      {"lefttrigger", "LT"},       {"righttrigger", "RT"},
        {"leftstick", "left stick"}, {"rightstick", "right stick"}, {"dpup", "D-pad up"},         {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},    {"dpright", "D-pad right"},    {"start", "Start"},          {"back", "Back"},
        {"guide", "Guide"},
    };
    for (const auto& [raw, name] : kNames)
        if (raw == button) return std::string(name);
    std::string upper(button);
    // The cast to unsigned char matters: toupper() is undefined for negative values other than
    // EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// An empty Pad or Keys template falls through to Touch, as the mouse does, so Touch should be
// filled in for each hint.
std::string TutorialHint::Wording(InputSource source) const {
    const InputAxes& axes = InputAxes::Of(world().engine());
    switch (source) {
        case InputSource::Gamepad:
            if (Pad.empty()) break;
            return FillActions(Pad, [&](const std::string& action) {
                const auto& buttons = axes.PadButtonsFor(action);
                // Only the first binding is named. An action without one shows its own name,
                // without the braces.
                return buttons.empty() ? action : PadButtonName(buttons.front());
            });
        case InputSource::Keyboard:
            if (Keys.empty()) break;
            return FillActions(Keys, [&](const std::string& action) {
                const auto& keys = axes.KeysFor(action);
                return keys.empty() ? action : KeyHint::CapText(keys.front());
            });
        case InputSource::Mouse:
            break;
    }
    return Touch;
}

void TutorialHint::Refresh() {
    // Without a label set, the text is looked up among this object and its children on each
    // refresh.
    Text* text = label ? label.get() : gameObject().GetComponentInChildren<Text>(true);
    if (!text) return;
    std::string wording = Wording(InputAxes::Of(world().engine()).lastSource());
    // Refresh() runs each frame, so the text is written only when the wording differs.
    if (text->text != wording) text->text = std::move(wording);
}

void TutorialHint::Describe(TypeBuilder<TutorialHint>& t) {
    t.Field("label", &TutorialHint::label).Field("Keys", &TutorialHint::Keys).Field("Pad", &TutorialHint::Pad).Field("Touch", &TutorialHint::Touch);
}

}  // namespace busline
