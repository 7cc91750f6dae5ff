#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/GameObject.h"
#include "core/Operation.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Component;

// One entry of a control's event list, authored in scene files: call
// `operation` on `target`'s component of type `component` (every component
// that has the operation when empty). `argument` is passed as given; when it
// is empty the event's own value (a toggle's bool, a slider's float, ...) is.
// The component "GameObject" with operation "SetActive" switches the target
// object on or off.
struct UiBinding {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    OpArg argument;

    static void Describe(RecordBuilder<UiBinding>& r) {
        r.Field("target", &UiBinding::target)
            .Field("component", &UiBinding::component)
            .Field("operation", &UiBinding::operation)
            .Field("argument", &UiBinding::argument);
    }
};

// Runs the bindings in order. A binding that cannot run logs an error line
// naming `owner`, `eventName` and the entry, and the rest still run.
void InvokeBindings(const std::vector<UiBinding>& bindings, const OpArg& eventValue, const Component& owner, std::string_view eventName);

}  // namespace busline
