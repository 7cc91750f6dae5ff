#pragma once
#include <string>
#include <vector>

#include "core/EngineSystem.h"

namespace busline {

class Engine;

enum class ShadowQuality { Disable, HardOnly, All };

// Engine-wide quality levels and the current one. What each costs:
//   Low:    no shadows, 2 pixel lights, sparse rain.
//   Medium: hard sun shadows (1024 map, 50 m), 4 pixel lights.
//   High:   soft filtered sun shadows (2048 map, 80 m), 8 pixel lights, full rain, 4x AA.
// The renderer reads the current level every frame, so a change shows on the
// next one; only anti-aliasing needs the window's surface rebuilt, so it
// changes only when SetQualityLevel is told to apply expensive changes.
class QualitySettings : public EngineSystem {
public:
    struct Level {
        std::string name;
        ShadowQuality shadows = ShadowQuality::All;
        float shadowDistance = 80.0f;
        int antiAliasing = 0;  // samples: 0, 2, 4, 8
        int shadowResolution = 2048;  // texels per side of the sun's shadow map
        int pixelLightCount = 8;      // point and spot lights lighting each pixel
        float rainDensity = 1.0f;     // share of the rain streaks drawn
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
    int shadowResolution() const { return current().shadowResolution; }
    // Filtered (PCF) shadow edges; HardOnly takes one sample.
    bool softShadows() const { return current().shadows == ShadowQuality::All; }
    int pixelLightCount() const { return current().pixelLightCount; }
    float rainDensity() const { return current().rainDensity; }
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
