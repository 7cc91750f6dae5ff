#pragma once
#include <string>

#include "core/TypeRegistry.h"

namespace busline {

class Engine;

// How hard one thing the passengers feel may get: nothing is lost up to
// `comfortable`; beyond it the trip loses points for every second, growing to
// `pointsPerSecond` at `harsh` (and at most twice that further on).
struct ComfortLimit {
    float comfortable = 1.0f;
    float harsh = 4.0f;
    float pointsPerSecond = 5.0f;

    static void Describe(RecordBuilder<ComfortLimit>& r);
};

// The passenger comfort score's thresholds and weights, authored in
// settings/ComfortSettings.json. A trip starts at 100 and loses points.
struct ComfortSettings {
    static constexpr const char* kAssetName = "ComfortSettings";

    ComfortLimit braking{1.5f, 4.0f, 8.0f};       // m/s² of slowing down
    ComfortLimit acceleration{1.5f, 3.5f, 5.0f};  // m/s² of speeding up
    ComfortLimit bends{1.5f, 4.0f, 6.0f};         // m/s² across the bus
    ComfortLimit jerk{2.0f, 8.0f, 3.0f};          // m/s³, how suddenly any of them changes
    float smoothingSeconds = 0.25f;               // what a seated passenger averages over
    float doorsOpenMovingPoints = 15.0f;          // each time a door opens while rolling
    float doorsMovingKmh = 2.0f;                  // "rolling" from this speed
    float bayTolerance = 1.0f;                    // metres off the bay's middle that cost nothing
    float bayWorst = 6.0f;                        // metres off at which the whole penalty applies
    float bayPoints = 20.0f;
    float stopSearchRadius = 20.0f;               // a stop this near the drop-off bay is the trip's stop
    float xpNeutralScore = 70.0f;                 // the score that neither adds nor takes XP
    float xpPerPoint = 1.0f;                      // XP per point above (bonus) or below it (penalty)

    // The running game's settings; a broken file is logged (file and JSON
    // path) and the defaults here are used.
    static ComfortSettings Load(Engine& engine);
    // Values the game cannot use; throws LoadError naming `file` and the path.
    void Validate(const std::string& file) const;

    static void Describe(RecordBuilder<ComfortSettings>& r);
};

}  // namespace busline
