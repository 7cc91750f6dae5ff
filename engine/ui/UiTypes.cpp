/*
 * Registers the UI component types with the TypeRegistry it is given, pairing each C++ class with
 * a text name. It is one function with no state of its own, and the sequence of its calls is the
 * part to watch.
 */
#include "ui/UiTypes.h"

#include "core/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Dropdown.h"
#include "ui/EventSystem.h"
#include "ui/FocusScope.h"
#include "ui/GaugeGradient.h"
#include "ui/HoldButton.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/KeyHint.h"
#include "ui/KeyShortcut.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Slider.h"
#include "ui/StickPointerInput.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/ToggleGroup.h"
#include "ui/TouchWheel.h"

namespace busline {

// Calls run in order, and the header's rule is that a base comes before the types built on it. Put
// a new component after its base, not simply at the end of its theme. Each string repeats the
// class name exactly, so rename both together.
void RegisterUiTypes(TypeRegistry& types) {
    types.Add<RectTransform>("RectTransform");
    types.Add<Canvas>("Canvas");
    types.Add<CanvasGroup>("CanvasGroup");
    types.Add<Text>("Text");
    types.Add<Image>("Image");
    types.Add<Selectable>("Selectable");
    types.Add<Button>("Button");
    types.Add<Toggle>("Toggle");
    types.Add<ToggleGroup>("ToggleGroup");
    types.Add<Slider>("Slider");
    types.Add<Dropdown>("Dropdown");
    types.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    types.Add<EventSystem>("EventSystem");
    types.Add<KeyShortcut>("KeyShortcut");
    types.Add<FocusScope>("FocusScope");
    types.Add<HoldButton>("HoldButton");
    types.Add<TouchWheel>("TouchWheel");
    types.Add<GaugeGradient>("GaugeGradient");
    types.Add<KeyHint>("KeyHint");
    types.Add<StickPointerInput>("StickPointerInput");
}

}  // namespace busline
