/*
 * Decides when to ask for a rating and carries out the player's answer. Start measures the hours
 * since a stored moment, counts the launch and tests both against their limits; a pass is parked
 * in launchPrompt_ until Update finds no other dialog open. Game events take a separate path
 * through EventDidOccur, which counts them in the store and shows the prompt directly. Either way
 * the dialog's handler is told its type after it is made, and its buttons use that type to choose
 * which reminder state in Progress to change.
 */
#include "ads/RatingSystem.h"

#include <ctime>
#include <optional>
#include <iomanip>
#include <sstream>
#include <utility>

#include "ads/AdInitializer.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/EngineLocal.h"
#include "frame/Progress.h"

namespace busline {
namespace {

// State shared by the static methods, kept per engine: the surviving copy, and a clock that, while
// empty, means system time.
struct RatingRun {
    Ref<RatingSystem> instance;
    RatingSystem::Clock clock;
};
RatingRun& Run(Engine& engine) { return EngineLocal<RatingRun>::Of(engine); }

const char* NameOf(RatingDialogueType t) {
    switch (t) {
        case RatingDialogueType::DayBased: return "DayBased";
        case RatingDialogueType::LaunchCountBased: return "LaunchCountBased";
        case RatingDialogueType::EventBaseds: return "EventBaseds";
        default: return "None";
    }
}

}  // namespace

void RatingSystem::SetClock(Engine& engine, Clock clock) { Run(engine).clock = std::move(clock); }

std::chrono::system_clock::time_point RatingSystem::Now() const {
    const Clock& clock = Run(world().engine()).clock;
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string RatingSystem::FormatTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

bool RatingSystem::ParseTime(const std::string& text, std::chrono::system_clock::time_point& out) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    // The whole text must match: anything left after the seconds fails here, as does an empty
    // string.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    // Lets mktime work out whether daylight saving applies; the zero from the initializer would
    // claim standard time and could shift summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // `out` is written only on success, so a caller's value survives a failed parse.
    if (seconds == static_cast<std::time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(seconds);
    return true;
}

// Null when no engine is current or no copy has registered, so callers check before use.
RatingSystem* RatingSystem::Instance() {
    if (!Engine::HasCurrent()) return nullptr;
    return Run(Engine::Current()).instance.get();
}

void RatingSystem::Awake() {
    RatingRun& run = Run(world().engine());
    if (run.instance && run.instance.get() != this) {
        world().engine().log().Info("Destroying" + gameObject().name());
        // Start returns early on this mark, so an extra copy cannot count the launch a second
        // time.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    world().engine().log().Info("Assigning Gameobject");
    // Taken out of its parent first, so that a parent belonging to the scene does not hold the
    // object that is to outlive it.
    transform().SetParent(nullptr);
    run.instance = this;
    world().DontDestroyOnLoad(gameObject());
}

// Gives fractional hours, so 90 minutes is 1.5. If the clock was set back the result is negative
// and stays under any positive limit. Unreadable text gives nothing, which the caller turns into
// zero.
std::optional<float> RatingSystem::HoursSince(const std::string& stored, std::chrono::system_clock::time_point now, const char* key) {
    std::chrono::system_clock::time_point then;
    if (!ParseTime(stored, then)) {
        world().engine().log().Warning(std::string("stored \"") + key + "\" is not a time; counting from now");
        return std::nullopt;
    }
    return std::chrono::duration<float, std::ratio<3600>>(now - then).count();
}

void RatingSystem::Start() {
    if (duplicate_) return;
    Log& log = world().engine().log();
    const auto now = Now();
    const std::string last = Progress::LastLaunchTime();
    const std::string dayStart = Progress::DayBasedRatingTimeStart();
    log.Info("Last Saved Time" + last);
    if (!last.empty()) {
        HoursSinceLastLaunch = HoursSince(last, now, "LastLaunchTime").value_or(0.0f);
        const auto sinceStart = HoursSince(dayStart, now, "DayBasedRatingTimeStart");
        // An unreadable reference moment is replaced by the present, so the next launch has a
        // valid one to count from.
        if (!sinceStart) ResetDayBasedRatingTimeStart();
        HoursSinceDayBasedRatingStarted = sinceStart.value_or(0.0f);
    } else {
        log.Info("Game Is Launching For The First Time");
        Progress::SetDayBasedRatingTimeStart(FormatTime(now));
    }
    // Counted before the test below, which reads LaunchCount.
    LaunchCount = Progress::AddToCounter(Progress::kLaunchedCount, 1);
    const RatingDialogueType type = TestLaunchConditions();
    if (type != RatingDialogueType::None) {
        log.Info("Launch Conditions passed");
        launchPrompt_ = type;
    }
    // A non-empty stamp is also how the next Start knows that it is not the first launch.
    Progress::SetLastLaunchTime(FormatTime(now));
}

void RatingSystem::Update() {
    if (launchPrompt_ == RatingDialogueType::None || DialogOpen(world().engine())) return;
    // The exchange empties launchPrompt_, so one passed test makes one dialog.
    MakeDialogue(std::exchange(launchPrompt_, RatingDialogueType::None));
}

RatingDialogueType RatingSystem::TestLaunchConditions() {
    if (!Progress::HasCompletedATrip()) return RatingDialogueType::None;  // nothing to rate before the first trip
    const bool dayReminding = Progress::DayBasedRatingRemindMeLatterStarted() == 1;
    const bool launchReminding = Progress::LaunchCountRemindMeLatterStarted() == 1;
    const float hours = HoursSinceDayBasedRatingStarted;
    // The reminder flag swaps the limit rather than adding a second one: with the defaults, 5
    // hours passes the first limit of 4, but not the 6 that apply after "remind me later".
    // Launches work the same way with 6 and 12.
    const bool day = (!dayReminding && float(OnLaunchDayLimit) <= hours) || (dayReminding && float(OnLaunchDayReminder) <= hours);
    const bool launches = (!launchReminding && OnLaunchLaunchLimit <= LaunchCount) || (launchReminding && OnLaunchLaunchReminder <= LaunchCount);
    const bool passed = LaunchConditionType == ConditionType::AND ? (day && launches) : (day || launches);
    RatingDialogueType result = RatingDialogueType::None;
    // Only the conditions that held are reset. Under OR, 5 hours and 2 launches restart the hours
    // and leave the launch count running. When both hold, both restart and the type ends as
    // LaunchCountBased, because that assignment comes last.
    if (passed) {
        if (day) {
            ResetDayBasedRatingTimeStart();
            result = RatingDialogueType::DayBased;
        }
        if (launches) {
            ResetLaunchCount();
            result = RatingDialogueType::LaunchCountBased;
        }
    }
    world().engine().log().Info(std::string("Testing Launch Conditions") + NameOf(result));
    return result;
}

void RatingSystem::EventDidOccur(const std::string& name) {
    RatingSystem* self = Instance();
    if (!self || !Progress::HasCompletedATrip()) return;
    Engine& engine = self->world().engine();
    for (const RateEvent& e : self->RatingEvents) {
        if (e.RateEventName != name) continue;
        const std::string key = Progress::RatingEventKey(name);
        // Counted in the store itself, so two quick events never count as one.
        const int count = Progress::AddToCounter(key, 1);
        engine.log().Info("Events Occured " + std::to_string(count) + " Total Events To Occor " + std::to_string(e.RateEventLimit) +
                          " Event Name is " + name);
        // With a limit of 3, a count of 2 moves on without a prompt, while a count of 3 sets the
        // stored counter back to zero and goes on to the dialog.
        if (e.RateEventLimit > count) continue;
        engine.prefs().SetInt(key, 0);
        engine.log().Info("Showing Event Based Rating Dialogue");
        // The counter has already been reset by now, so it starts over even when prompts are
        // disabled.
        if (Progress::RatingSystemDisabled() != 1) {
            engine.log().Info("Showing Event Based Rating");
            self->ShowRatingUnconditionaly();
        }
        if (GameObject* d = self->dialogue()) {
            if (auto* handler = d->GetComponent<RatingDialogueHandler>()) handler->Type = RatingDialogueType::EventBaseds;
        }
        return;
    }
}

// The type can be set only once the dialog exists; without it the handler stays at None and its
// buttons change no reminder state.
void RatingSystem::MakeDialogue(RatingDialogueType type) {
    ShowRatingUnconditionaly();
    if (GameObject* d = dialogue()) {
        if (auto* handler = d->GetComponent<RatingDialogueHandler>()) handler->Type = type;
    }
}

void RatingSystem::ShowRatingUnconditionaly() {
    Engine& engine = world().engine();
    engine.log().Info("Showing Rating ");
    RatingDialogueInstance = engine.scenes().Instantiate(RatingDialogueTemplate);
}

void RatingSystem::ResetDayBasedRatingTimeStart() { Progress::SetDayBasedRatingTimeStart(FormatTime(Now())); }
void RatingSystem::ResetLaunchCount() { Progress::SetLaunchedCount(0); }
// Restarting the reference moment along with the flag makes the longer reminder limit count from
// now.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
    ResetDayBasedRatingTimeStart();
    Progress::SetDayBasedRatingRemindMeLatterStarted(1);
}
// Clears the flag but keeps the reference moment; the variant below restarts that too.
void RatingSystem::StopDayBasedRatingRemindMeLatter() { Progress::SetDayBasedRatingRemindMeLatterStarted(0); }
void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
    ResetDayBasedRatingTimeStart();
    Progress::SetDayBasedRatingRemindMeLatterStarted(0);
}
// Launches are counted from zero again, so the reminder limit applies in full.
void RatingSystem::StartLaunchCountRemindMeLatter() {
    ResetLaunchCount();
    Progress::SetLaunchCountRemindMeLatterStarted(1);
}
void RatingSystem::StopLaunchCountRemindMeLatter() { Progress::SetLaunchCountRemindMeLatterStarted(0); }
void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
    ResetLaunchCount();
    Progress::SetLaunchCountRemindMeLatterStarted(0);
}
void RatingSystem::ResetEventWithEventName(const std::string& eventName) {
    world().engine().prefs().SetInt(Progress::RatingEventKey(eventName), 0);
}

void RatingSystem::Describe(TypeBuilder<RatingSystem>& t) {
    t.Field("OnLaunchDayLimit", &RatingSystem::OnLaunchDayLimit)
        .Field("OnLaunchDayReminder", &RatingSystem::OnLaunchDayReminder)
        .Field("OnLaunchLaunchLimit", &RatingSystem::OnLaunchLaunchLimit)
        .Field("OnLaunchLaunchReminder", &RatingSystem::OnLaunchLaunchReminder)
        .Field("LaunchConditionType", &RatingSystem::LaunchConditionType)
        .Field("RatingEvents", &RatingSystem::RatingEvents)
        .Field("RatingDialogueTemplate", &RatingSystem::RatingDialogueTemplate);
}

void RatingDialogueHandler::Start() { world().engine().clock().setTimeScale(kTimeScale); }

// Restores normal time here as well, so a dialog removed by something other than its buttons does
// not leave the game slowed.
void RatingDialogueHandler::OnDestroy() {
    world().engine().log().Info("Script was destroyed");
    world().engine().clock().setTimeScale(1.0f);
}

void RatingDialogueHandler::DoneRating() {
    world().engine().clock().setTimeScale(1.0f);
    world().Destroy(gameObject());
}

void RatingDialogueHandler::RateButtonPressed() {
    AdInitializer::RateUsButtonPress();
    DoneRating();
    if (RatingSystem* r = RatingSystem::Instance()) {
        if (Type == RatingDialogueType::DayBased) r->StopDayBasedRatingRemindMeLatter();
        if (Type == RatingDialogueType::LaunchCountBased) r->StopLaunchCountRemindMeLatter();
    }
    // EventDidOccur reads this and makes no further prompts once it is 1.
    Progress::SetRatingSystemDisabled(1);
}

// Ends the reminder state for the prompt's own type, so the first limit applies again in place of
// the reminder one. A prompt raised by an event changes neither flag.
void RatingDialogueHandler::NotNowButtonPressed() {
    DoneRating();
    if (Type == RatingDialogueType::DayBased) {
        if (RatingSystem* r = RatingSystem::Instance()) r->StopDayBasedRatingRemindMeLatter();
    }
    if (Type == RatingDialogueType::LaunchCountBased) Progress::SetLaunchCountRemindMeLatterStarted(0);
}

// An event prompt has no launch condition of its own, so it starts both reminders; the other types
// start just theirs.
void RatingDialogueHandler::RemindMeLatterButtonPressed() {
    if (RatingSystem* r = RatingSystem::Instance()) {
        if (Type == RatingDialogueType::LaunchCountBased || Type == RatingDialogueType::EventBaseds) r->StartLaunchCountRemindMeLatter();
        if (Type == RatingDialogueType::DayBased || Type == RatingDialogueType::EventBaseds) r->StartDayBasedRatingRemindMeLatter();
    }
    world().engine().clock().setTimeScale(1.0f);
    world().Destroy(gameObject());
}

void RatingDialogueHandler::Describe(TypeBuilder<RatingDialogueHandler>& t) {
    t.Op("RateButtonPressed", &RatingDialogueHandler::RateButtonPressed)
        .Op("NotNowButtonPressed", &RatingDialogueHandler::NotNowButtonPressed)
        .Op("RemindMeLatterButtonPressed", &RatingDialogueHandler::RemindMeLatterButtonPressed)
        .Op("DoneRating", &RatingDialogueHandler::DoneRating);
}

}  // namespace busline
