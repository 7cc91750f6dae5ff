/*
 * Decides once per engine run whether the daily reward dialog opens, and prepares the stored
 * values the dialog reads. Start compares the stored claim time with the clock through
 * DailyRewardSchedule, adjusts the store for a first claim or a clock that went back, writes the
 * claimable day, and only then opens the dialog. The flag for the check is kept with the engine
 * and not in the component, so another instance in the same run does not check again.
 */
#include "rewards/DailyRewardsHandler.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/WallClock.h"
#include "frame/EngineLocal.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/DailyRewardSchedule.h"

namespace busline {
namespace {
struct DailyRewardRun {
    bool checked = false;
};
}  // namespace

bool DailyRewardsHandler::CheckedThisRun() { return EngineLocal<DailyRewardRun>::Of(Engine::Current()).checked; }

void DailyRewardsHandler::Start() {
    Engine& engine = world().engine();
    // This exit comes before the flag is set, so CheckedThisRun stays false while daily rewards
    // are switched off.
    if (!VELMGameplaySettings::getDailyRewardsAllowed()) {
        world().Destroy(gameObject());
        return;
    }
    bool& checked = EngineLocal<DailyRewardRun>::Of(engine).checked;
    if (checked) return;
    Log& log = engine.log();
    HoursToCheckBeforeNextReward = VELMGameplaySettings::getHoursToCheckBeforeNextReward();
    const std::int64_t now = engine.wallClock().NowUtc();
    // This setting opens the dialog but makes no reward due: during a wait the claimable day is
    // still stored as -1, and the dialog shows its countdown.
    bool show = VELMGameplaySettings::getAlwaysShowDailyRewardOnStart();
    if (show) log.Info("Show DailyReward Dialogue");

    const std::string saved = Progress::LastSavedTime();
    const DailyRewardSchedule due = DailyRewardSchedule::Check(saved, now, HoursToCheckBeforeNextReward);
    using Kind = DailyRewardSchedule::Kind;
    if (due.kind == Kind::FirstClaim) {
        log.Info("Show DailyReward Dialogue 2");
        // With no claim on record the cycle begins at day 1, whatever index was stored. An
        // unreadable time, by contrast, keeps the stored day.
        Progress::SetNextDailyRewardToShowIndex(0);
    } else if (due.kind == Kind::Unreadable) {
        log.Warning("daily reward: the last claim time \"" + saved + "\" is unreadable; today's reward is due");
    } else if (due.kind == Kind::ClockWentBack) {
        // Restart the wait from now rather than waiting for the old time to come round again.
        log.Warning("daily reward: the clock stands before the last claim (" + saved + "); the next reward is due " +
                    DailyRewardSchedule::Countdown(due.secondsLeft) + " from now");
        Progress::SetLastSavedTime(WallClock::Format(now));
    }
    if (due.kind == Kind::Due) log.Info("Show DailyReward Dialogue 3");
    show = show || due.due();

    // Must be written before the dialog is made, because the dialog reads it to choose between
    // claim and countdown. Writing -1 also clears a day left over from an earlier run.
    Progress::SetDailyRewardToShowNow(due.due() ? Progress::NextDailyRewardToShowIndex() : -1);
    if (show) {
        log.Info("Showing Daily Reward");
        ShowDailyRewardScreen();
    }
    checked = true;
    NextDailyRewardToShowIndex = Progress::NextDailyRewardToShowIndex();
}

void DailyRewardsHandler::ShowDailyRewardScreen() {
    DailyRewardDialogueInstance = world().engine().scenes().Instantiate(DailyRewardDialogueTemplate);
}

void DailyRewardsHandler::Describe(TypeBuilder<DailyRewardsHandler>& t) {
    t.Field("DailyRewardDialogueTemplate", &DailyRewardsHandler::DailyRewardDialogueTemplate)
        .Field("HoursToCheckBeforeNextReward", &DailyRewardsHandler::HoursToCheckBeforeNextReward)
        .Op("ShowDailyRewardScreen", &DailyRewardsHandler::ShowDailyRewardScreen);
}

}  // namespace busline
