/*
 * Holds three fixed quality levels and the index of the current one. Most values are read straight
 * through current(), but the anti-aliasing in force is stored apart so that it can lag behind a
 * level change.
 */
#include "render/QualitySettings.h"

#include <memory>

#include "core/Engine.h"

namespace busline {

QualitySettings::QualitySettings(Engine& engine)
    : engine_(engine),
      levels_{{"Low", ShadowQuality::Disable, 0.0f, 0, 0, 2, 0.4f},
              {"Medium", ShadowQuality::HardOnly, 50.0f, 0, 1024, 4, 0.7f},
              {"High", ShadowQuality::All, 80.0f, 4, 2048, 8, 1.0f}} {
    // Members are already initialised here and current_ starts at 2, so this begins at High's 4
    // samples.
    antiAliasing_ = current().antiAliasing;
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        engine_.log().Error("SetQualityLevel: no quality level " + std::to_string(index) + " (there are 0 to " +
                            std::to_string(levels_.size() - 1) + ")");
        return;
    }
    current_ = index;
    // Going from High to Low without this leaves 4 samples in force, and expensiveChangesPending()
    // reports true.
    if (applyExpensiveChanges) antiAliasing_ = current().antiAliasing;
}

QualitySettings& QualitySettings::Of(Engine& engine) {
    if (QualitySettings* s = engine.system<QualitySettings>()) return *s;
    return engine.AddSystem(std::make_unique<QualitySettings>(engine));
}

}  // namespace busline
