/*
 * Keeps a drop-down, the stored quality level and the renderer's quality setting in step. At start
 * the stored level goes into the drop-down; after that the drop-down is the source, and SetValue
 * copies its value to the other two.
 */
#include "menus/QualitySettingsDropDown.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "render/QualitySettings.h"
#include "ui/Dropdown.h"

namespace busline {

void QualitySettingsDropDown::Start() {
    Quality = gameObject().GetComponent<Dropdown>();
    SetInitialValue();
}

void QualitySettingsDropDown::SetInitialValue() {
    // Set without notifying, so the value-change binding does not run SetValue as well as the call
    // below.
    if (Quality) Quality->SetValueWithoutNotify(Progress::QualityLevel());
    SetValue();
}

void QualitySettingsDropDown::SetValue() {
    if (!Quality) return;
    Progress::SetQualityLevel(Quality->value());
    QualitySettings::Of(world().engine()).SetQualityLevel(Quality->value(), true);
}

void QualitySettingsDropDown::ResetToDefault() {
    if (Quality) Quality->SetValueWithoutNotify(kDefaultLevel);
    SetValue();
}

void QualitySettingsDropDown::Describe(TypeBuilder<QualitySettingsDropDown>& t) {
    t.Field("Quality", &QualitySettingsDropDown::Quality)
        .Op("SetInitialValue", &QualitySettingsDropDown::SetInitialValue)
        .Op("SetValue", &QualitySettingsDropDown::SetValue)
        .Op("ResetToDefault", &QualitySettingsDropDown::ResetToDefault);
}

}  // namespace busline
