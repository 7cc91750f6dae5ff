/*
 * Turns the effect's running flash count into delayed sounds. Update compares the count with
 * seenFlashes_, queues one entry for each new flash and plays the entries whose time has come.
 * Start and OnEnable take the current count as already seen, so only later flashes are heard.
 */
#include "frame/ThunderSound.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/LightningEffect.h"

namespace busline {

void ThunderSound::Start() {
    if (!lightning) lightning = gameObject().GetComponent<LightningEffect>();
    if (!source) source = gameObject().GetComponent<AudioSource>();
    if (!clip) clip = {"builtin:thunder", AudioClip::LoadAsset(world().engine().assets(), "builtin:thunder")};
    seenFlashes_ = flashCount();
}

void ThunderSound::OnEnable() {
    // Flashes while the storm was off are not heard afterwards.
    pending_.clear();
    seenFlashes_ = flashCount();
}

void ThunderSound::Update() {
    const int flashes = flashCount();
    // A count that went from 3 to 5 since the last frame queues two thunders; a count that dropped
    // queues none.
    for (; seenFlashes_ < flashes; ++seenFlashes_) Schedule();
    seenFlashes_ = flashes;  // a restarted effect counts from 0 again

    const double now = world().engine().clock().time();
    for (const Pending& p : pending_) {
        if (p.at <= now && source && clip) source->PlayOneShot(clip.asset, p.volume);
    }
    // Uses the same time as the loop above, so an entry is removed in the frame it falls due, even
    // if no source or clip was there to play it.
    std::erase_if(pending_, [now](const Pending& p) { return p.at <= now; });
}

// One random distance drives both values, which keeps late thunder quiet. With the default
// settings a distance of 0.5 gives a delay of 0.3 + 2.7 * 0.5 = 1.65 seconds and a volume of 1 -
// 0.55 * 0.5 = 0.725.
void ThunderSound::Schedule() {
    const float nearest = std::max(0.0f, minDelay);
    // A maximum below the minimum is raised to it, so the delay is then the same for every flash.
    const float farthest = std::max(nearest, maxDelay);
    const float distance = random_.Value();
    const float delay = nearest + (farthest - nearest) * distance;
    const float volume = 1.0f + (std::clamp(farVolume, 0.0f, 1.0f) - 1.0f) * distance;
    pending_.push_back({world().engine().clock().time() + delay, volume});
}

int ThunderSound::flashCount() const { return lightning ? lightning->flashCount() : 0; }

void ThunderSound::Describe(TypeBuilder<ThunderSound>& t) {
    t.Field("lightning", &ThunderSound::lightning)
        .Field("source", &ThunderSound::source)
        .Field("clip", &ThunderSound::clip)
        .Field("minDelay", &ThunderSound::minDelay)
        .Field("maxDelay", &ThunderSound::maxDelay)
        .Field("farVolume", &ThunderSound::farVolume);
}

}  // namespace busline
