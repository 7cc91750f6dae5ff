#pragma once
#include <array>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// Occasional lightning while this object is active and enabled: brief flashes
// of one to three strokes that brighten the sky and the ambient light. When
// they come and how they flicker is drawn from the engine's seeded random
// generator, so a run with the same seed flashes at the same moments.
class LightningEffect : public Component {
public:
    float minInterval = 6.0f;     // seconds of game time between flashes, at least
    float maxInterval = 18.0f;    // and at most
    float flashDuration = 0.4f;   // seconds one flash lasts, all its strokes
    float brightness = 1.6f;      // light added by the strongest stroke
    Color color{0.78f, 0.82f, 1.0f, 1.0f};

    static void Describe(TypeBuilder<LightningEffect>& t);

    // True while a flash is under way: sound code starts thunder when it turns on.
    bool flashing() const;
    // How bright the flash is right now, 0..1 (0 between flashes).
    float flashLevel() const;
    // Flashes so far, so a poller that missed a short one still notices it.
    int flashCount() const { return flashCount_; }
    // Game time of the next flash; meaningful once the effect has updated.
    double nextFlashTime() const { return nextFlash_; }

    // Starts a flash now (and schedules the next one from here).
    void Flash();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Stroke {
        float offset = 0.0f;  // seconds after the flash starts
        float strength = 1.0f;
    };

    double now() const;
    float DrawInterval();
    double sinceFlash() const { return now() - flashStart_; }

    std::array<Stroke, 3> strokes_{};
    int strokeCount_ = 0;
    int flashCount_ = 0;
    double flashStart_ = -1.0e9;
    double nextFlash_ = 0.0;
    bool scheduled_ = false;
};

}  // namespace busline
