#pragma once
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

class Text;

// The trip countdown in timer units (60 a second of game time), ticked by a
// repeating scheduled operation so it follows the time scale.
class Timer : public Component {
public:
    float MaxTime = 0.0f;
    float CurrentTime = 0.0f;
    float CurrentTimeSeconds = 0.0f;
    std::string formatedTime;
    Ref<Text> TimerText;
    Ref<GameObject> gController;
    Ref<GameObject> HurryText;
    bool isHurry = false;
    bool isRunning = false;
    bool isCheckPointFormat = false;

    static constexpr float kUnitsPerSecond = 60.0f;
    static constexpr const char* kIdleText = "-- : --";

    void Start() override;
    void Update() override;

    void StartTimer(float startTime);
    void StopTimer();
    void ResetTimer();
    void PauseTimer();
    void ResumeTimer();
    void TimerTickMS();
    void TimeOver();
    void InitHuury();
    void HideHurry();
    std::string GetTImeValueFormated();

    // The display text of a unit count read as seconds ("HH:MM" or "HH:MM:SS").
    static std::string Format(float units, bool checkPointFormat);

    static void Describe(TypeBuilder<Timer>& t);

private:
    void ScheduleTicks();
    void ApplyHurryRule();

    float Interval = 7.0f;
};

}  // namespace busline
