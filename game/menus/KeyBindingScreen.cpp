/*
 * Turns the press of a row into a new key binding. StartRebind notes the row and the frame, Update
 * looks for a key on later frames and passes it to PlayerBindings, and Refresh rewrites the labels
 * from the bindings that result. row_ is what marks a wait: -1 means idle, and StopWaiting sets it
 * back and hides the prompt.
 */
#include "menus/KeyBindingScreen.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "platform/PlayerBindings.h"
#include "ui/Text.h"

namespace busline {

void KeyBindingScreen::OnEnable() {
    // The object may have been hidden in the middle of a wait, so a leftover one is dropped first.
    StopWaiting();
    Say("");
    Refresh();
}

std::string KeyBindingScreen::KeysOf(const std::string& action) const {
    const KeyBinding* binding = PlayerBindings::Of(world().engine()).bindings().Find(action);
    if (!binding || binding->keys.empty()) return "-";
    std::string shown;
    for (const std::string& key : binding->keys) shown += (shown.empty() ? "" : " / ") + key;
    return shown;
}

std::string KeyBindingScreen::TitleOf(const std::string& action) const {
    // Stops at the end of the shorter list, so an action without a title is shown by its own name.
    for (std::size_t i = 0; i < Actions.size() && i < Titles.size(); ++i)
        if (Actions[i] == action) return Titles[i];
    return action;
}

void KeyBindingScreen::Refresh() {
    for (std::size_t i = 0; i < Actions.size() && i < KeyLabels.size(); ++i)
        if (KeyLabels[i]) KeyLabels[i]->text = KeysOf(Actions[i]);
}

void KeyBindingScreen::Say(const std::string& message) {
    if (Message) Message->text = message;
}

void KeyBindingScreen::StartRebind(int row) {
    // Rows count from 0. A bad one is logged and leaves a wait already under way as it was.
    if (row < 0 || row >= static_cast<int>(Actions.size())) {
        world().engine().log().Error("KeyBindingScreen: no row " + std::to_string(row));
        return;
    }
    row_ = row;
    // The key that pressed the row (Enter) is not the answer.
    startedFrame_ = world().engine().clock().frameCount();
    if (PromptText) PromptText->text = "Press a key for " + TitleOf(Actions[static_cast<std::size_t>(row)]) + " (Escape cancels)";
    if (Prompt) Prompt->SetActive(true);
    Say("");
}

void KeyBindingScreen::CancelRebind() {
    // Without this check, a cancel while idle would write "Unchanged" over the last message.
    if (!waiting()) return;
    StopWaiting();
    Say("Unchanged");
}

void KeyBindingScreen::StopWaiting() {
    row_ = -1;
    if (Prompt) Prompt->SetActive(false);
}

void KeyBindingScreen::Update() {
    if (!waiting() || world().engine().clock().frameCount() == startedFrame_) return;
    const std::string key = InputAxes::Of(world().engine()).keyPressed();
    if (key.empty()) return;
    if (key == "Escape") return CancelRebind();
    // Copied before StopWaiting, which sets row_ to -1 and so would spoil the index.
    const std::string action = Actions[static_cast<std::size_t>(row_)];
    StopWaiting();
    const KeyBindings::RebindResult result = PlayerBindings::Of(world().engine()).Rebind(action, key, Actions);
    world().engine().log().Info("key bindings: " + result.message);
    // A refused key has ended the wait too; the row must be pressed again for another try.
    if (!result.changed) {
        Say(result.message);
    } else {
        std::string said = TitleOf(action) + ": " + key;
        // If Horn on H takes B from Brake, the message reads "Horn: B, Brake moved to H".
        for (const std::string& other : result.moved) said += ", " + TitleOf(other) + " moved to " + result.oldKey;
        // A save that failed says so after the binding.
        if (const auto cut = result.message.find(" (not saved"); cut != std::string::npos) said += result.message.substr(cut);
        Say(said);
    }
    Refresh();
}

void KeyBindingScreen::Describe(TypeBuilder<KeyBindingScreen>& t) {
    using K = KeyBindingScreen;
    t.Field("Actions", &K::Actions)
        .Field("Titles", &K::Titles)
        .Field("KeyLabels", &K::KeyLabels)
        .Field("Message", &K::Message)
        .Field("Prompt", &K::Prompt)
        .Field("PromptText", &K::PromptText)
        .Op("StartRebind", &K::StartRebind)
        .Op("CancelRebind", &K::CancelRebind);
}

}  // namespace busline
