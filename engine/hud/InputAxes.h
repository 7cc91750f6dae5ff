#pragma once
#include <array>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineSystem.h"

namespace busline {

class Engine;
class Log;

enum class InputSource { Keyboard, Mouse, Gamepad };

// Virtual axes ("Horizontal", "Vertical", "Mouse X" ...) and buttons that the
// platform's keyboard, mouse and gamepad code fills before each frame, and
// that game and HUD code read during it.
//
// Every name is declared once, in the tables of DeclaredAxes and
// DeclaredButtons (InputAxes.cpp): the platform, the autopilot and the game
// use only those. Writing or reading any other name is a mistake: it logs an
// error (once per name) and reads as rest.
class InputAxes : public EngineSystem {
public:
    // The engine's input axes, added on first use.
    static InputAxes& Of(Engine& engine);

    explicit InputAxes(Log* log = nullptr) : log_(log) {}

    // The one table of input names.
    static std::span<const std::string_view> DeclaredAxes();
    static std::span<const std::string_view> DeclaredButtons();
    static bool IsDeclaredAxis(std::string_view name);
    static bool IsDeclaredButton(std::string_view name);

    // Clamped to -1..1. Each source keeps its own value; reads take the one
    // of largest magnitude, so a held key and a resting stick do not cancel.
    void SetAxis(std::string_view axis, float value, InputSource source = InputSource::Keyboard);
    float GetAxis(std::string_view axis) const;
    // Pointer motion ("Mouse X", "Mouse Y", "Mouse ScrollWheel"): summed over
    // the frame, not clamped, back to 0 when the frame ends; reads add it to
    // the axis's set value.
    void AddDelta(std::string_view axis, float amount);

    void SetButton(std::string_view button, bool held);
    bool GetButton(std::string_view button) const;
    // Pressed or released since the previous frame ended.
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;

    // Everything back to rest (focus lost, controls switched off).
    void Clear();

    // What every reader would see, without the names at rest: a replay saves
    // it each frame and puts it back.
    struct State {
        std::map<std::string, std::array<float, 3>, std::less<>> axes;  // by InputSource
        struct Button {
            bool held = false, pressed = false, released = false;
            bool operator==(const Button&) const = default;
        };
        std::map<std::string, Button, std::less<>> buttons;
        std::map<std::string, float, std::less<>> deltas;
        InputSource lastSource = InputSource::Keyboard;
        std::string keyPressed;
        bool operator==(const State&) const = default;
    };
    State Save() const;
    void Restore(const State& state);

    // The keys bound to an action, as the platform names them ("H",
    // "Space", "Left"), so the HUD can show them; set by whoever loads the
    // bindings. Empty for an action nobody named.
    void SetKeys(std::string_view action, std::vector<std::string> keys);
    const std::vector<std::string>& KeysFor(std::string_view action) const;
    // The same for the gamepad buttons ("a", "x", "leftshoulder").
    void SetPadButtons(std::string_view action, std::vector<std::string> buttons);
    const std::vector<std::string>& PadButtonsFor(std::string_view action) const;

    // The key that went down since the previous frame ended, by the
    // platform's name ("J", "Space"), whatever it is bound to; empty if none.
    // A key-binding screen waits on it.
    void NoteKeyPressed(std::string_view key) { keyPressed_ = key; }
    const std::string& keyPressed() const { return keyPressed_; }
    // What the player last used, so hints can speak of keys, pad or taps.
    void NoteSource(InputSource source) { lastSource_ = source; }
    InputSource lastSource() const { return lastSource_; }

    void LateFrame(float dt) override;

private:
    bool CheckAxis(std::string_view name) const;
    bool CheckButton(std::string_view name) const;
    void Undeclared(std::string_view kind, std::string_view name) const;

    using Button = State::Button;
    std::map<std::string, std::array<float, 3>, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, std::vector<std::string>, std::less<>> keys_;
    std::map<std::string, std::vector<std::string>, std::less<>> padButtons_;
    InputSource lastSource_ = InputSource::Keyboard;
    std::string keyPressed_;
    std::map<std::string, float, std::less<>> deltas_;
    Log* log_ = nullptr;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace busline
