#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class Text;

// The settings' key-binding screen: one row per action showing its keys.
// Pressing a row waits for the next key and binds it to that action;
// Escape (or the pad's B, through the prompt's focus scope) cancels. A key
// another listed action holds is swapped with it, and Escape and Enter stay
// with the menus; `Message` says what happened. Changes are saved to the
// player's Bindings.json in the data folder at once and take effect at once.
class KeyBindingScreen : public Component {
public:
    std::vector<std::string> Actions;  // the rows, in order
    std::vector<std::string> Titles;   // what the player reads for each
    std::vector<Ref<Text>> KeyLabels;  // each row's keys
    Ref<Text> Message;
    Ref<GameObject> Prompt;  // shown while waiting for a key
    Ref<Text> PromptText;

    void OnEnable() override;
    void Update() override;

    void StartRebind(int row);
    void CancelRebind();
    bool waiting() const { return row_ >= 0; }
    // The keys of an action as its row shows them ("Left / A").
    std::string KeysOf(const std::string& action) const;

    static void Describe(TypeBuilder<KeyBindingScreen>& t);

private:
    void Refresh();
    std::string TitleOf(const std::string& action) const;
    void Say(const std::string& message);
    void StopWaiting();

    int row_ = -1;
    std::int64_t startedFrame_ = -1;
};

}  // namespace busline
