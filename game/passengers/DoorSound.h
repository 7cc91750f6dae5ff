#pragma once
#include <optional>

#include "audio/AudioClip.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;

// Plays once each time the door on this object starts to open or to close.
// It follows the door's Animator ("DoorOpen" / "DoorClose" bools) or, without
// one, the legacy Animation playing its "DoorOpen" / "DoorClose" clips. The
// door as it is when the scene starts makes no sound; a legacy door playing
// neither clip then counts as closed.
class DoorSound : public Component {
public:
    // Empty: the AudioSource on this object.
    Ref<AudioSource> source;
    // Empty: the source's own clip.
    AssetRef<AudioClip> openClip;
    AssetRef<AudioClip> closeClip;

    void Start() override;
    void LateUpdate() override;

    // Open or closed as the animation state says; empty while it says neither.
    std::optional<bool> doorOpen() const;

    static void Describe(TypeBuilder<DoorSound>& t);

private:
    void PlayFor(bool open);

    bool heard_ = false;
    AssetRef<AudioClip> ownClip_;
};

}  // namespace busline
