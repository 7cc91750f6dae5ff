#pragma once
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Text;
enum class InputSource;

// A tutorial hint worded for the input the player last used: `Keys` with
// each {Action} replaced by its first bound key, `Pad` with its first pad
// button, `Touch` for taps and clicks.
class TutorialHint : public Component {
public:
    Ref<Text> label;
    std::string Keys;
    std::string Pad;
    std::string Touch;

    // The wording for `source`, bindings filled in from the running engine.
    std::string Wording(InputSource source) const;
    // "a" -> "A", "leftshoulder" -> "LB", "dpup" -> "D-pad up".
    static std::string PadButtonName(std::string_view button);

    // Worded as soon as it shows, not a frame later: a hint that appears
    // under the boarding blackout would otherwise show its touch wording.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

    static void Describe(TypeBuilder<TutorialHint>& t);

private:
    void Refresh();
};

}  // namespace busline
