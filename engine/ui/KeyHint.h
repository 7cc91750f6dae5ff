#pragma once
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Image;
class InputAxes;
class KeyShortcut;
class Text;

// The small key cap on a button: shows the first key bound to `action` (when
// empty, the action of the KeyShortcut on this object or its parent) in
// `label`, widens the cap for long names ("Space"), and hides the cap's own
// Image and text while no key is bound. The bindings come from the input
// axes, so an edited bindings file shows.
class KeyHint : public Component {
public:
    std::string action;
    Ref<Text> label;
    // Reference pixels: the cap is at least as wide as it is high, else this
    // much per character plus the padding.
    float charWidth = 8.5f;
    float padding = 10.0f;

    // What fits on a cap: "Esc" for Escape, arrows for the arrow keys.
    static std::string CapText(std::string_view key);
    // The action shown: its own or the shortcut's.
    std::string shownAction() const;

    // Each frame looks only whether the action or its first key changed;
    // the cap is laid out again only then.
    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<KeyHint>& t);

private:
    const std::string& ActionNow() const;
    void Refresh(const std::string& shown, const std::string& key);

    Ref<KeyShortcut> shortcut_;  // the one the cap sits on, found at Start
    Ref<Text> text_;
    const InputAxes* axes_ = nullptr;  // the engine's, which outlives every component
    std::string shownAction_;    // what the cap was laid out for
    std::string shownKey_;
    bool laidOut_ = false;
};

}  // namespace busline
