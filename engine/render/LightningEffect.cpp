/*
 * Times lightning flashes against the engine clock and works out how bright the current one is.
 * Update draws a wait on its first run after enabling, then calls Flash when that time comes.
 * Flash rolls the strokes, stamps the start and books the next flash, while flashLevel computes
 * brightness from those stored strokes whenever it is asked, changing nothing.
 */
#include "render/LightningEffect.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/World.h"
#include "render/RenderWorld.h"

namespace busline {
namespace {
// How quickly one stroke's light dies away, seconds.
constexpr float kStrokeFade = 0.07f;
}  // namespace

double LightningEffect::now() const { return world().engine().clock().time(); }

float LightningEffect::DrawInterval() {
    // Swapped limits are put in order, and no wait is shorter than a flash. With limits 6 and 18
    // but a flashDuration of 20, both ends become 20.
    const float shortest = std::max(std::min(minInterval, maxInterval), flashDuration);
    const float longest = std::max(std::max(minInterval, maxInterval), shortest);
    return world().engine().random().Range(shortest, longest);
}

void LightningEffect::OnEnable() {
    // Makes the next Update draw a new wait, so a time that passed while disabled does not fire at
    // once.
    scheduled_ = false;
    RenderWorld::Of(world().engine()).Add(*this);
}

void LightningEffect::OnDisable() { RenderWorld::Of(world().engine()).Remove(*this); }

void LightningEffect::Update() {
    if (!scheduled_) {
        nextFlash_ = now() + DrawInterval();
        scheduled_ = true;
    }
    if (now() >= nextFlash_) Flash();
}

void LightningEffect::Flash() {
    Random& random = world().engine().random();
    flashStart_ = now();
    ++flashCount_;
    // A leading stroke, then up to two weaker return strokes inside the flash.
    strokeCount_ = random.Range(1, 4);
    strokes_[0] = {0.0f, 1.0f};
    for (int i = 1; i < strokeCount_; ++i) {
        // With the default 0.4 s flash, return strokes start 0.08 to 0.26 s in. They need not be
        // in time order.
        const float offset = random.Range(0.2f, 0.65f) * flashDuration;
        strokes_[static_cast<std::size_t>(i)] = {offset, random.Range(0.45f, 0.9f)};
    }
    // The wait counts from the end of this flash: a draw of 6 s after a 0.4 s flash puts the next
    // start 6.4 s after this one.
    nextFlash_ = flashStart_ + flashDuration + DrawInterval();
    scheduled_ = true;
}

bool LightningEffect::flashing() const {
    if (!isActiveAndEnabled() || flashCount_ == 0) return false;
    const double t = sinceFlash();
    return t >= 0.0 && t < flashDuration;
}

float LightningEffect::flashLevel() const {
    if (!flashing()) return 0.0f;
    const auto t = static_cast<float>(sinceFlash());
    float level = 0.0f;
    for (int i = 0; i < strokeCount_; ++i) {
        const Stroke& s = strokes_[static_cast<std::size_t>(i)];
        // The brightest stroke wins instead of the sum. At t = 0.1, a full stroke from 0 has faded
        // to about 0.24, so one of strength 0.8 starting then sets the level to 0.8.
        if (t >= s.offset) level = std::max(level, s.strength * std::exp(-(t - s.offset) / kStrokeFade));
    }
    return std::clamp(level, 0.0f, 1.0f);
}

void LightningEffect::Describe(TypeBuilder<LightningEffect>& t) {
    t.Field("minInterval", &LightningEffect::minInterval)
        .Field("maxInterval", &LightningEffect::maxInterval)
        .Field("flashDuration", &LightningEffect::flashDuration)
        .Field("brightness", &LightningEffect::brightness)
        .Field("color", &LightningEffect::color)
        .Op("Flash", &LightningEffect::Flash);
}

}  // namespace busline
