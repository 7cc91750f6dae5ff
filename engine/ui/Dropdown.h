#pragma once
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

class Text;

// A choice among text options; the caption shows the chosen one.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    // Bindings without an argument receive the new index (int).
    std::vector<UiBinding> onValueChanged;

    // The chosen index, clamped to the options (0 when there are none).
    int value() const { return Constrain(value_); }
    // Runs onValueChanged when the index changes; always refreshes the caption.
    void setValue(int index);
    void SetValueWithoutNotify(int index);

    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    // The option list, open or not (the drawing step shows it).
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // Picking an entry of the open list.
    void Select(int index);

    // From the keyboard: the next option, round to the first.
    void OnSubmit() override;

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Dropdown>& t);

private:
    int Constrain(int index) const;

    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace busline
