#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Dropdown;

// The stored graphics quality: the drop-down on its object shows
// "QualityLevel", and a pick is stored and applied at once.
class QualitySettingsDropDown : public Component {
public:
    static constexpr int kDefaultLevel = 1;

    // The drop-down on the same object, found at start.
    Ref<Dropdown> Quality;

    void Start() override;

    void SetInitialValue();
    // Also the drop-down's value-change binding.
    void SetValue();
    void ResetToDefault();

    static void Describe(TypeBuilder<QualitySettingsDropDown>& t);
};

}  // namespace busline
