#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ShuffleBag.h"

namespace busline {

class HDK_UIFade;
class Text;

// Rotating hints: shows one of `texts` at a time in its object's text, a new
// one every `DelayPerText` seconds, fading out and back in between. Each text
// comes once per round, in random order, never twice in a row.
class RandomHelp : public Component {
public:
    static constexpr float kFadeOutTime = 1.0f;

    std::vector<std::string> texts;
    float DelayPerText = 5.0f;
    // Taken from the object at start when not authored.
    Ref<HDK_UIFade> Fade;
    bool DontAnimateIfSingleObject = true;

    void Start() override;
    void ChangeText();
    void FadeTextIn();

    int shownIndex() const { return HelpIndex; }
    const ShuffleBag& bag() const { return Checked; }

    static void Describe(TypeBuilder<RandomHelp>& t);

private:
    void ShowNext();

    ShuffleBag Checked;  // the per-text flags and FreeBit
    Ref<Text> Display;
    int HelpIndex = -1;
};

}  // namespace busline
