/*
 * Counts down by a repeating scheduled tick and sends "TimesUp" to gController when nothing is
 * left. Starting and resuming schedule the tick, stopping and pausing cancel it, and isRunning
 * guards against doing either twice. Update refreshes the readout, and formatting the count also
 * decides when the hurry warning appears.
 */
#include "gameplay/Timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Engine.h"
#include "core/World.h"
#include "ui/Text.h"

namespace busline {
namespace {

constexpr float kHurryLow = 650.0f;
constexpr float kHurryHigh = 700.0f;
constexpr float kHurryShowSeconds = 5.0f;
constexpr float kHurryBlockSeconds = 5.0f;

std::string TwoDigits(long long v) {
    // At least two digits, a leading minus for negative components.
    char buf[32];
    if (v < 0) std::snprintf(buf, sizeof buf, "-%02lld", -v);
    else std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

void ShowObject(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

std::string Timer::Format(float units, bool checkPointFormat) {
    // A span of `units` seconds, rounded to the millisecond; components keep
    // the span's sign and the hours wrap within a day.
    const long long ms = std::llround(static_cast<double>(units) * 1000.0);
    // 3725 units give "01:02", or "01:02:05" in the long form. At 60 units a second that is about
    // 62 s of game time, so the short form in effect reads minutes and seconds.
    const long long totalSeconds = ms / 1000;  // truncates toward zero
    const long long seconds = totalSeconds % 60;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long hours = (totalSeconds / 3600) % 24;
    std::string text = TwoDigits(hours) + ":" + TwoDigits(minutes);
    if (checkPointFormat) text += ":" + TwoDigits(seconds);
    return text;
}

void Timer::Start() {
    ShowObject(HurryText, false);
    StopTimer();
    isHurry = true;  // no warning in the first seconds of the scene
    Invoke("InitHuury", kHurryBlockSeconds);
}

void Timer::Update() {
    CurrentTimeSeconds = CurrentTime / kUnitsPerSecond;
    if (!isRunning) {
        if (TimerText) TimerText->text = kIdleText;
        return;
    }
    formatedTime = GetTImeValueFormated();
    const std::string shown = GetTImeValueFormated();
    if (TimerText) TimerText->text = shown;
}

void Timer::ScheduleTicks() {
    const float period = Interval / kUnitsPerSecond;
    // 7 units every 7/60 s, about 0.117 s, take off 60 units a second.
    InvokeRepeating("TimerTickMS", period, period);
}

void Timer::StartTimer(float startTime) {
    // Without this a restart would leave two tick series running, and the count would fall twice
    // as fast.
    if (isRunning) CancelInvoke("TimerTickMS");
    ScheduleTicks();
    isRunning = true;
    CurrentTime = startTime;
    const std::string shown = GetTImeValueFormated();
    if (TimerText) TimerText->text = shown;
}

void Timer::StopTimer() {
    if (!isRunning) return;
    isRunning = false;
    CancelInvoke("TimerTickMS");
}

void Timer::ResetTimer() { CurrentTime = MaxTime; }

// Stopping leaves CurrentTime alone, so ResumeTimer carries on from the same count.
void Timer::PauseTimer() { StopTimer(); }

void Timer::ResumeTimer() {
    if (isRunning) return;
    ScheduleTicks();
    isRunning = true;
}

void Timer::TimerTickMS() {
    CurrentTime -= Interval;
    TimeOver();
}

void Timer::TimeOver() {
    if (CurrentTime > 0.0f) return;
    world().engine().log().Info("Time's Up . . . . .. . . . .  .");
    // Ends the series, so that the next tick doesn't send "TimesUp" again.
    CancelInvoke("TimerTickMS");
    if (gController) gController->SendMessage("TimesUp");
}

void Timer::InitHuury() { isHurry = false; }

void Timer::HideHurry() {
    ShowObject(HurryText, false);
    isHurry = false;
}

void Timer::ApplyHurryRule() {
    if (CurrentTime > kHurryLow && CurrentTime <= kHurryHigh && !isHurry) {
        isHurry = true;
        ShowObject(HurryText, true);
        // Five seconds of running take off 300 units, so when HideHurry clears the flag the count
        // is at 400 or less, below the window, and the warning doesn't come back.
        Invoke("HideHurry", kHurryShowSeconds);
    } else if (CurrentTime > kHurryHigh && isHurry) {
        // A count set back above the window takes the warning down early and readies it for the
        // next pass.
        HideHurry();
    }
}

std::string Timer::GetTImeValueFormated() {
    std::string text = Format(CurrentTime, isCheckPointFormat);
    // The warning has no schedule of its own: it depends on this method being called, as Update
    // does while the timer runs.
    ApplyHurryRule();
    return text;
}

void Timer::Describe(TypeBuilder<Timer>& t) {
    t.Field("MaxTime", &Timer::MaxTime)
        .Field("CurrentTime", &Timer::CurrentTime)
        .Field("CurrentTimeSeconds", &Timer::CurrentTimeSeconds)
        .Field("formatedTime", &Timer::formatedTime)
        .Field("TimerText", &Timer::TimerText)
        .Field("gController", &Timer::gController)
        .Field("HurryText", &Timer::HurryText)
        .Field("isHurry", &Timer::isHurry)
        .Field("isRunning", &Timer::isRunning)
        .Field("isCheckPointFormat", &Timer::isCheckPointFormat)
        .Op("StartTimer", &Timer::StartTimer)
        .Op("StopTimer", &Timer::StopTimer)
        .Op("ResetTimer", &Timer::ResetTimer)
        .Op("PauseTimer", &Timer::PauseTimer)
        .Op("ResumeTimer", &Timer::ResumeTimer)
        .Op("TimerTickMS", &Timer::TimerTickMS)
        .Op("TimeOver", &Timer::TimeOver)
        .Op("InitHuury", &Timer::InitHuury)
        .Op("HideHurry", &Timer::HideHurry);
}

}  // namespace busline
