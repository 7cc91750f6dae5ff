#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class World;

// The ears of the scene, usually on the camera: 3D sources fade with the
// distance to this object. The volume and pause are engine-wide (one value
// for every listener and every scene), kept by the AudioSystem. With several
// cameras carrying one, the one switched on last is heard, so switching to
// the cockpit camera moves the ears with the view.
class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float v);
    static bool pause();
    static void setPause(bool p);

    // The active and enabled listener enabled last, or nullptr.
    static AudioListener* Active(const World& world);

    void OnEnable() override;

    static void Describe(TypeBuilder<AudioListener>& t);

private:
    void SetVolume(float v) { setVolume(v); }
    // For an options toggle: on is full volume, off silence.
    void SetSoundOn(bool on) { setVolume(on ? 1.0f : 0.0f); }
    void SetPause(bool p) { setPause(p); }

    std::uint64_t enabledOrder_ = 0;
};

}  // namespace busline
