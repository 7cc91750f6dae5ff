// Settings > Keys on the shipped main menu, with a data folder of its own:
// a row waits for the next key, binds it, swaps a key another action held,
// refuses the menu keys, and what it saves is what the next start reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "menus/KeyBindingScreen.h"
#include "platform/PlayerBindings.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kSettings = "MainMenuCanvas/SettingsDialog/Card/";
const std::string kKeys = "MainMenuCanvas/KeyBindingsDialog/";

class KeyBindingScreenTest : public ::testing::Test {
protected:
    KeyBindingScreenTest() : data(std::filesystem::temp_directory_path() / ("busline-keys-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Start();
    }
    ~KeyBindingScreenTest() override {
        engine.reset();
        std::filesystem::remove_all(data);
    }
    // A start of the game on the data folder, as far as the main menu.
    void Start() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .dataDir = data, .echoLog = false});
        RegisterGameTypes(engine->types());
        ASSERT_TRUE(engine->scenes().LoadSceneNow("MainMenu"));
        Step();
        // The first start's daily reward, out of the way of the keys.
        Press("DailyRewardDialogue/Card/Close");
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
    }
    bool Press(const std::string& path) {
        GameObject* object = engine->world().Find(path);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button || !object->activeInHierarchy()) return false;
        button->Press();
        Step();
        return true;
    }
    // The window's part: a key that went down this frame.
    void Type(const std::string& key) {
        InputAxes::Of(*engine).NoteKeyPressed(key);
        Step();
    }
    void OpenKeys() {
        ASSERT_TRUE(Press("MainMenuCanvas/MainMenu/Settings"));
        ASSERT_TRUE(Press(kSettings + "Keys"));
    }
    KeyBindingScreen& screen() { return *engine->world().FindObjectOfType<KeyBindingScreen>(true); }
    int Row(const std::string& action) {
        const auto& actions = screen().Actions;
        return static_cast<int>(std::find(actions.begin(), actions.end(), action) - actions.begin());
    }
    // Presses the action's row, then the key.
    void Rebind(const std::string& action, const std::string& key) {
        ASSERT_TRUE(Press(kKeys + "Card/Row " + std::to_string(Row(action) + 1)));
        ASSERT_TRUE(screen().waiting());
        Type(key);
    }
    std::string Shown(const std::string& action) { return screen().KeyLabels[static_cast<std::size_t>(Row(action))]->text; }
    std::string Message() { return screen().Message->text; }
    std::vector<std::string> Keys(const std::string& action) { return PlayerBindings::Of(*engine).bindings().Find(action)->keys; }

    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
};

TEST_F(KeyBindingScreenTest, ARowTakesTheNextKeyAndTheNextStartReadsIt) {
    OpenKeys();
    EXPECT_EQ(Shown("Horn"), "G");
    EXPECT_EQ(Shown("Left"), "Left / A");
    Rebind("Horn", "J");
    EXPECT_FALSE(screen().waiting());
    EXPECT_EQ(Shown("Horn"), "J");
    EXPECT_EQ(Message(), "Horn: J");
    EXPECT_EQ(PlayerBindings::Of(*engine).bindings().ActionsForKey("J"), std::vector<std::string>{"Horn"});
    ASSERT_TRUE(std::filesystem::exists(data / "Bindings.json"));

    Start();
    EXPECT_EQ(Keys("Horn"), std::vector<std::string>{"J"});
    EXPECT_EQ(Keys("Headlights"), std::vector<std::string>{"H"}) << "the others as shipped";
    OpenKeys();
    EXPECT_EQ(Shown("Horn"), "J");
}

TEST_F(KeyBindingScreenTest, EscapeCancelsAndTheKeyThatPressedTheRowIsNotTaken) {
    OpenKeys();
    // Enter on the focused first row, as the window delivers it: the key and its action in one frame.
    InputAxes& axes = InputAxes::Of(*engine);
    axes.NoteKeyPressed("Return");
    axes.SetButton("Submit", true);
    Step();
    axes.SetButton("Submit", false);
    ASSERT_TRUE(screen().waiting()) << "Enter pressed the focused row";
    Step();
    EXPECT_TRUE(screen().waiting()) << "the key that opened the prompt is not its answer";
    EXPECT_TRUE(screen().Prompt->activeSelf());
    Type("Escape");
    EXPECT_FALSE(screen().waiting());
    EXPECT_FALSE(screen().Prompt->activeSelf());
    EXPECT_EQ(Message(), "Unchanged");
    EXPECT_EQ(Keys("Up"), (std::vector<std::string>{"Up", "W"}));
    EXPECT_FALSE(std::filesystem::exists(data / "Bindings.json")) << "nothing to save";
}

// The conflict rule, through the screen: a key another row holds is swapped,
// the menus' keys are refused.
TEST_F(KeyBindingScreenTest, AKeyAnotherActionHoldsIsSwappedAndTheMenuKeysAreRefused) {
    OpenKeys();
    struct Case {
        const char* action;
        const char* key;
        const char* message;
        std::vector<std::pair<const char*, std::vector<std::string>>> after;
    };
    const Case cases[] = {
        {"Horn", "H", "Horn: H, Headlights moved to G", {{"Horn", {"H"}}, {"Headlights", {"G"}}}},
        // Space brakes and jumps: both take the old key; it still presses a focused button.
        {"Horn", "Space", "Horn: Space, Brake moved to H, Jump moved to H", {{"Horn", {"Space"}}, {"Brake", {"H"}}, {"Jump", {"H"}}, {"Submit", {"Return", "Keypad Enter", "Space"}}}},
        // Its own second key moves up and the first goes.
        {"Left", "A", "Steer left: A", {{"Left", {"A"}}}},
        {"Horn", "Return", "Escape and Enter stay with the menus", {{"Horn", {"Space"}}}},
        {"Horn", "Keypad Enter", "Escape and Enter stay with the menus", {{"Horn", {"Space"}}}},
        {"Horn", "Space", "Horn is already on Space", {{"Horn", {"Space"}}, {"Brake", {"H"}}}},
    };
    for (const Case& c : cases) {
        Rebind(c.action, c.key);
        EXPECT_EQ(Message(), c.message) << c.action << " to " << c.key;
        for (const auto& [action, keys] : c.after) EXPECT_EQ(Keys(action), keys) << c.action << " to " << c.key << ": " << action;
    }
    EXPECT_EQ(Shown("Brake"), "H");
    Start();
    EXPECT_EQ(Keys("Brake"), std::vector<std::string>{"H"}) << "the swap was saved too";
    EXPECT_EQ(Keys("Headlights"), std::vector<std::string>{"G"});
}

TEST_F(KeyBindingScreenTest, AFileThatCannotBeWrittenIsSaidAndTheChangeHoldsForThisRun) {
    std::filesystem::create_directories(data / "Bindings.json.new");  // in the way of the write
    OpenKeys();
    Rebind("Horn", "J");
    EXPECT_NE(Message().find("not saved"), std::string::npos) << Message();
    EXPECT_EQ(Keys("Horn"), std::vector<std::string>{"J"});
}

}  // namespace
}  // namespace busline::test
