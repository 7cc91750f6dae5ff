/*
 * Loads the comfort thresholds, checks them and falls back to the defaults as a whole. Load
 * fetches the settings, Validate throws a LoadError at the first value out of range, and Load
 * catches it and logs it. The error text joins the file and a slash-separated path to the value,
 * so the author can find the entry. Those paths are written out by hand and have to follow the key
 * names registered in the Describe functions.
 */
#include "gameplay/ComfortSettings.h"

#include <cmath>

#include "core/Engine.h"
#include "core/LoadContext.h"

namespace busline {
namespace {

[[noreturn]] void Reject(const std::string& file, const std::string& path, const std::string& message) {
    throw LoadError(file + ": " + path + ": " + message);
}

void Check(const std::string& file, const std::string& path, float value, float least) {
    // The finite test is needed besides the comparison: NaN < least is false, so NaN would
    // otherwise pass.
    if (!std::isfinite(value) || value < least) Reject(file, path, "expected a number of at least " + std::to_string(least) + ", found " + std::to_string(value));
}

void CheckLimit(const std::string& file, const std::string& name, const ComfortLimit& limit) {
    Check(file, "/" + name + "/comfortable", limit.comfortable, 0.0f);
    Check(file, "/" + name + "/pointsPerSecond", limit.pointsPerSecond, 0.0f);
    // Equality is refused too, because ComfortMeter divides by harsh - comfortable. `comfortable`
    // has been checked by now, so the comparison is against a finite number.
    if (!std::isfinite(limit.harsh) || limit.harsh <= limit.comfortable) {
        Reject(file, "/" + name + "/harsh", "must be more than comfortable (" + std::to_string(limit.comfortable) + "), found " + std::to_string(limit.harsh));
    }
}

}  // namespace

void ComfortLimit::Describe(RecordBuilder<ComfortLimit>& r) {
    r.Field("comfortable", &ComfortLimit::comfortable).Field("harsh", &ComfortLimit::harsh).Field("pointsPerSecond", &ComfortLimit::pointsPerSecond);
}

ComfortSettings ComfortSettings::Load(Engine& engine) {
    const std::string relative = std::string("settings/") + kAssetName + ".json";
    try {
        auto loaded = engine.assets().LoadSettings<ComfortSettings>(kAssetName);
        // Without the file there is nothing authored to check and no file for a message to name.
        if (engine.assets().Exists(relative)) loaded->Validate(engine.assets().Resolve(relative).string());
        return *loaded;
    } catch (const LoadError& e) {
        engine.log().Error(std::string("comfort settings unusable, scoring with the defaults: ") + e.what());
        // One bad value discards the good ones with it, so a trip is never scored with a mix of
        // authored and default numbers.
        return {};
    }
}

void ComfortSettings::Validate(const std::string& file) const {
    CheckLimit(file, "braking", braking);
    CheckLimit(file, "acceleration", acceleration);
    CheckLimit(file, "bends", bends);
    CheckLimit(file, "jerk", jerk);
    Check(file, "/smoothingSeconds", smoothingSeconds, 0.0f);
    Check(file, "/doorsOpenMovingPoints", doorsOpenMovingPoints, 0.0f);
    Check(file, "/doorsMovingKmh", doorsMovingKmh, 0.0f);
    Check(file, "/bayTolerance", bayTolerance, 0.0f);
    Check(file, "/bayPoints", bayPoints, 0.0f);
    Check(file, "/stopSearchRadius", stopSearchRadius, 0.0f);
    Check(file, "/xpPerPoint", xpPerPoint, 0.0f);
    // ComfortMeter::StoppedAt divides by bayWorst - bayTolerance, so the two may not be equal.
    // bayTolerance was checked above and is finite here.
    if (!std::isfinite(bayWorst) || bayWorst <= bayTolerance) Reject(file, "/bayWorst", "must be more than bayTolerance");
    if (!std::isfinite(xpNeutralScore) || xpNeutralScore < 0.0f || xpNeutralScore > 100.0f) {
        Reject(file, "/xpNeutralScore", "expected a score from 0 to 100, found " + std::to_string(xpNeutralScore));
    }
}

void ComfortSettings::Describe(RecordBuilder<ComfortSettings>& r) {
    using S = ComfortSettings;
    r.Field("braking", &S::braking)
        .Field("acceleration", &S::acceleration)
        .Field("bends", &S::bends)
        .Field("jerk", &S::jerk)
        .Field("smoothingSeconds", &S::smoothingSeconds)
        .Field("doorsOpenMovingPoints", &S::doorsOpenMovingPoints)
        .Field("doorsMovingKmh", &S::doorsMovingKmh)
        .Field("bayTolerance", &S::bayTolerance)
        .Field("bayWorst", &S::bayWorst)
        .Field("bayPoints", &S::bayPoints)
        .Field("stopSearchRadius", &S::stopSearchRadius)
        .Field("xpNeutralScore", &S::xpNeutralScore)
        .Field("xpPerPoint", &S::xpPerPoint);
}

}  // namespace busline
