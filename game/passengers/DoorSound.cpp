/*
 * Turns the door's animation state into sounds by watching for changes: each late update compares
 * doorOpen() with `heard_`, and PlayFor runs only when they differ.
 */
#include "passengers/DoorSound.h"

#include "anim/Animation.h"
#include "anim/Animator.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"

namespace busline {

void DoorSound::Start() {
    if (!source) source = gameObject().GetComponent<AudioSource>();
    // Kept before PlayFor replaces the source's clip; otherwise the fallback for an empty clip
    // would repeat the sound of the previous move.
    if (source) ownClip_ = source->clip;
    // A legacy door at rest plays nothing yet: doors start closed.
    heard_ = doorOpen().value_or(false);
}

void DoorSound::LateUpdate() {
    const std::optional<bool> open = doorOpen();
    // An unknown state leaves `heard_` alone, so a legacy door that has finished opening still
    // counts as open when "DoorClose" starts later.
    if (!open) return;
    if (*open != heard_) PlayFor(*open);
    heard_ = *open;
}

std::optional<bool> DoorSound::doorOpen() const {
    if (const Animator* animator = gameObject().GetComponent<Animator>()) {
        const AnimatorController* controller = animator->controller();
        // An Animator lacking either parameter gives no state, and the legacy Animation is not
        // tried.
        if (!controller || controller->FindParameter("DoorOpen") < 0 || controller->FindParameter("DoorClose") < 0) return std::nullopt;
        // Only "DoorOpen" without "DoorClose" means open; both set or both clear count as closed.
        return animator->GetBool("DoorOpen") && !animator->GetBool("DoorClose");
    }
    if (const Animation* legacy = gameObject().GetComponent<Animation>()) {
        if (legacy->IsPlaying("DoorOpen")) return true;
        if (legacy->IsPlaying("DoorClose")) return false;
    }
    return std::nullopt;
}

void DoorSound::PlayFor(bool open) {
    if (!source) return;
    const AssetRef<AudioClip>& chosen = open ? openClip : closeClip;
    source->clip = chosen ? chosen : ownClip_;
    source->Play();
}

void DoorSound::Describe(TypeBuilder<DoorSound>& t) {
    t.Field("source", &DoorSound::source).Field("openClip", &DoorSound::openClip).Field("closeClip", &DoorSound::closeClip);
}

}  // namespace busline
