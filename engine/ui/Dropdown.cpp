/*
 * Keeps a chosen index, its caption and an open flag in step. Taps toggle the list, while picks
 * and keyboard submits go through setValue, which alone runs the bindings. The stored index may
 * lie outside the options, so reads clamp it.
 */
#include "ui/Dropdown.h"

#include <algorithm>

#include "ui/Text.h"

namespace busline {

int Dropdown::Constrain(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    // Compares clamped indices: a stored 5 with three options counts as 2, so setting 2 runs no
    // bindings.
    const int before = value();
    value_ = Constrain(index);
    RefreshShownValue();
    if (value_ != before) InvokeBindings(onValueChanged, value_, *this, "onValueChanged");
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Constrain(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())];
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // New options can bring a stored index back into range and so change the shown entry, without
    // running onValueChanged.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    expanded_ = false;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Select(int index) {
    // Closed before the bindings run, so one that opens the list again is not undone.
    Hide();
    setValue(index);
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnSubmit() {
    if (!IsInteractable() || options.empty()) return;
    // With three options, index 2 goes to 3 % 3 = 0; the empty check above prevents a modulo by
    // zero.
    setValue((value() + 1) % static_cast<int>(options.size()));
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Op("SetValue", &Dropdown::setValue)
        .Op("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Op("ClearOptions", &Dropdown::ClearOptions)
        .Op("Show", &Dropdown::Show)
        .Op("Hide", &Dropdown::Hide);
}

}  // namespace busline
