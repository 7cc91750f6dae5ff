/*
 * Cycles hint texts on a timer: Start shows the first hint at once, then each ChangeText starts a
 * fade-out and schedules FadeTextIn, which fades back in and swaps the text through ShowNext.
 * HelpIndex carries the last pick into the next draw.
 */
#include "frame/RandomHelp.h"

#include "core/Engine.h"
#include "frame/HDK_UIFade.h"
#include "ui/Text.h"

namespace busline {

void RandomHelp::Start() {
    const int count = static_cast<int>(texts.size());
    Checked.Reset(count);
    const bool single = DontAnimateIfSingleObject && count == 1;
    if (count > 0 && !single) InvokeRepeating("ChangeText", DelayPerText, DelayPerText);
    Display = gameObject().GetComponent<Text>();
    if (!Display) world().engine().log().Error("RandomHelp on \"" + gameObject().name() + "\" has no Text on its object to show hints in");
    if (!Fade) Fade = gameObject().GetComponent<HDK_UIFade>();
    HelpIndex = -1;
    ShowNext();
}

// With the default 5 s delay, ticks come 5, 10 and 15 s after Start and the text changes at 6, 11
// and 16 s.
void RandomHelp::ChangeText() {
    if (Fade) Fade->FadeOut();
    Invoke("FadeTextIn", kFadeOutTime);
}

void RandomHelp::FadeTextIn() {
    if (Fade) Fade->FadeIn();
    ShowNext();
}

void RandomHelp::ShowNext() {
    HelpIndex = Checked.GetRandomIndex(world().engine().random(), HelpIndex);
    // A negative index means there is nothing to show, so texts is not indexed.
    if (HelpIndex < 0) return;
    if (Display) Display->text = texts[static_cast<std::size_t>(HelpIndex)];
    Checked.Mark(HelpIndex);
}

void RandomHelp::Describe(TypeBuilder<RandomHelp>& t) {
    t.Field("texts", &RandomHelp::texts)
        .Field("DelayPerText", &RandomHelp::DelayPerText)
        .Field("Fade", &RandomHelp::Fade)
        .Field("DontAnimateIfSingleObject", &RandomHelp::DontAnimateIfSingleObject)
        .Op("ChangeText", &RandomHelp::ChangeText)
        .Op("FadeTextIn", &RandomHelp::FadeTextIn);
}

}  // namespace busline
