#pragma once
#include <string>
#include <vector>

#include "core/EngineSystem.h"

namespace busline {

class Engine;

enum class ShadowQuality { Disable, HardOnly, All };

// Engine-wide quality levels ("Low", "Medium", "High") and the current one.
// Anti-aliasing needs the window's surface rebuilt, so it changes only when
// SetQualityLevel is told to apply expensive changes.
class QualitySettings : public EngineSystem {
public:
    struct Level {
        std::string name;
        ShadowQuality shadows = ShadowQuality::All;
        float shadowDistance = 80.0f;
        int antiAliasing = 0;  // samples: 0, 2, 4, 8
    };

    explicit QualitySettings(Engine& engine);

    const std::vector<Level>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    int GetQualityLevel() const { return current_; }
    const Level& current() const { return levels_[static_cast<std::size_t>(current_)]; }
    // Logs an error and keeps the level for an index out of range.
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    ShadowQuality shadows() const { return current().shadows; }
    float shadowDistance() const { return current().shadowDistance; }
    int antiAliasing() const { return antiAliasing_; }
    bool expensiveChangesPending() const { return antiAliasing_ != current().antiAliasing; }

    static QualitySettings& Of(Engine& engine);

private:
    Engine& engine_;
    std::vector<Level> levels_;
    int current_ = 2;
    int antiAliasing_ = 0;
};

}  // namespace busline
