#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Engine;
class GameObject;

enum class ConditionType { AND = 0, OR = 1 };
enum class RatingDialogueType { None = 0, DayBased = 1, LaunchCountBased = 2, EventBaseds = 3 };

// A counted game event and how many of it bring up the prompt.
struct RateEvent {
    std::string RateEventName;
    int RateEventLimit = 1;

    static void Describe(RecordBuilder<RateEvent>& r) {
        r.Field("RateEventName", &RateEvent::RateEventName).Field("RateEventLimit", &RateEvent::RateEventLimit);
    }
};

// Asks the player now and then to rate the game: after some hours since a
// reference moment, after some launches, and after counted game events. One
// lives across scenes; a later copy removes itself at once.
class RatingSystem : public Component {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    int OnLaunchDayLimit = 4;          // hours
    int OnLaunchDayReminder = 6;       // hours after "remind me later"
    int OnLaunchLaunchLimit = 6;       // launches
    int OnLaunchLaunchReminder = 12;   // launches after "remind me later"
    ConditionType LaunchConditionType = ConditionType::OR;
    std::vector<RateEvent> RatingEvents;
    TemplateRef RatingDialogueTemplate{"RatingDialogue"};

    float HoursSinceLastLaunch = 0.0f;
    float HoursSinceDayBasedRatingStarted = 0.0f;
    int LaunchCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    static RatingSystem* Instance();
    // Reported by the game at its events; only names in RatingEvents count.
    static void EventDidOccur(const std::string& eventName);

    RatingDialogueType TestLaunchConditions();
    void ShowRatingUnconditionaly();
    void ResetDayBasedRatingTimeStart();
    void ResetLaunchCount();
    void StartDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatterAndReset();
    void StartLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatterAndReset();
    void ResetEventWithEventName(const std::string& eventName);

    GameObject* dialogue() const { return RatingDialogueInstance.get(); }

    // Local wall time, for the hours; tests set their own.
    static void SetClock(Engine& engine, Clock clock);
    // "YYYY-MM-DD HH:MM:SS" local time; parsing gives nothing for other text.
    static std::string FormatTime(std::chrono::system_clock::time_point t);
    static bool ParseTime(const std::string& text, std::chrono::system_clock::time_point& out);

    static void Describe(TypeBuilder<RatingSystem>& t);

private:
    void MakeDialogue(RatingDialogueType type);
    std::chrono::system_clock::time_point Now() const;
    std::optional<float> HoursSince(const std::string& stored, std::chrono::system_clock::time_point now, const char* key);

    Ref<GameObject> RatingDialogueInstance;
    bool duplicate_ = false;
    // A launch prompt waits while another dialog (the daily rewards) is open.
    RatingDialogueType launchPrompt_ = RatingDialogueType::None;
};

// The rating prompt: rate, not now, remind me later. The game crawls while
// it is open.
class RatingDialogueHandler : public Component {
public:
    static constexpr float kTimeScale = 0.1f;
    RatingDialogueType Type = RatingDialogueType::None;

    void Start() override;
    void OnDestroy() override;

    void RateButtonPressed();
    void NotNowButtonPressed();
    void RemindMeLatterButtonPressed();
    void DoneRating();

    static void Describe(TypeBuilder<RatingDialogueHandler>& t);
};

}  // namespace busline
