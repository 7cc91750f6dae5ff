#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineSystem.h"

namespace busline {

class Engine;

enum class InputSource { Keyboard, Mouse, Gamepad };

// Virtual axes ("Horizontal", "Vertical", "Mouse X" ...) and buttons that the
// platform's keyboard, mouse and gamepad code fills before each frame, and
// that game and HUD code read during it.
class InputAxes : public EngineSystem {
public:
    // The engine's input axes, added on first use.
    static InputAxes& Of(Engine& engine);

    // Clamped to -1..1. Each source keeps its own value; reads take the one
    // of largest magnitude, so a held key and a resting stick do not cancel.
    void SetAxis(std::string_view axis, float value, InputSource source = InputSource::Keyboard);
    float GetAxis(std::string_view axis) const;

    void SetButton(std::string_view button, bool held);
    bool GetButton(std::string_view button) const;
    // Pressed or released since the previous frame ended.
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;

    // Everything back to rest (focus lost, controls switched off).
    void Clear();

    // The keys bound to an action, as the platform names them ("H",
    // "Space", "Left"), so the HUD can show them; set by whoever loads the
    // bindings. Empty for an action nobody named.
    void SetKeys(std::string_view action, std::vector<std::string> keys);
    const std::vector<std::string>& KeysFor(std::string_view action) const;
    // The same for the gamepad buttons ("a", "x", "leftshoulder").
    void SetPadButtons(std::string_view action, std::vector<std::string> buttons);
    const std::vector<std::string>& PadButtonsFor(std::string_view action) const;

    // What the player last used, so hints can speak of keys, pad or taps.
    void NoteSource(InputSource source) { lastSource_ = source; }
    InputSource lastSource() const { return lastSource_; }

    void LateFrame(float dt) override;

private:
    struct Button {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    std::map<std::string, std::array<float, 3>, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, std::vector<std::string>, std::less<>> keys_;
    std::map<std::string, std::vector<std::string>, std::less<>> padButtons_;
    InputSource lastSource_ = InputSource::Keyboard;
};

}  // namespace busline
