/*
 * Builds the strip of day cells, shows either the claim button or a running countdown, and pays
 * the reward when it is claimed. RefreshClaim reads the stored progress and settles
 * CurrentDailyRewardToShowIndex: a day that can be claimed, or -1 while waiting. While it is -1,
 * LateUpdate keeps UpdateTime running, which stores the claimable day and calls RefreshClaim once
 * the wait is over. ClaimDailyReward checks the clock anew before it pays, then closes the dialog.
 */
#include "rewards/DailyRewardDialogueHandler.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/WallClock.h"
#include "frame/Progress.h"
#include "frame/StoreTransaction.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/DailyRewardSchedule.h"
#include "rewards/DailyRewardUI.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace busline {
namespace {
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// Although const, this may write to the store: an index outside the cycle is replaced there by 0,
// so later reads agree. With 7 rewards, both -1 and 7 become 0. An empty cycle also gives 0, so a
// caller must check the range before indexing Rewards.
int DailyRewardDialogueHandler::NextDay() const {
    const int next = Progress::NextDailyRewardToShowIndex();
    if (next >= 0 && next < static_cast<int>(Rewards.size())) return next;
    world().engine().log().Warning("daily reward: stored day " + std::to_string(next) + " is not in the " +
                                   std::to_string(Rewards.size()) + "-day cycle; starting at day 1");
    Progress::SetNextDailyRewardToShowIndex(0);
    return 0;
}

void DailyRewardDialogueHandler::Start() {
    HoursToCheckBeforeNextReward = VELMGameplaySettings::getHoursToCheckBeforeNextReward();
    Products = VELMGameplaySettings::getProducts();
    for (std::size_t i = 0; i < Rewards.size() && RewardCellsParent; ++i) {
        DailyReward& reward = Rewards[i];
        // Stays null for coin and diamond days, and for a product id outside the list.
        const ProductInfo* product = nullptr;
        if (reward.Reward == RewardType::Product && reward.ProductIdToGive >= 0 &&
            reward.ProductIdToGive < static_cast<int>(Products.size()))
            product = &Products[static_cast<std::size_t>(reward.ProductIdToGive)];
        reward.Init(product, static_cast<int>(i), *RewardCellsParent, RewardCellTemplate);
    }
    // The cells must be in place before RefreshClaim, because the glow copies the position of the
    // cell it marks.
    LayOutCells();
    RefreshClaim();
}

void DailyRewardDialogueHandler::LayOutCells() {
    const float n = static_cast<float>(Rewards.size());
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        if (!Rewards[i].UI) continue;
        auto* rect = Rewards[i].UI->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const float pitch = rect->sizeDelta.x + CellSpacing;
        // Centres the strip on 0. Three cells 100 wide with a spacing of 16 have a pitch of 116
        // and land at -116, 0 and 116. The pitch comes from each cell's own width, so the gaps are
        // even only when the cells are equally wide.
        rect->anchoredPosition.x = (static_cast<float>(i) - (n - 1.0f) * 0.5f) * pitch;
    }
}

void DailyRewardDialogueHandler::RefreshClaim() {
    Log& log = world().engine().log();
    const int next = NextDay();
    CurrentDailyRewardToShowIndex = Progress::DailyRewardToShowNow();
    // A stored day past the end of the cycle falls back to the next day, and a value below -1
    // counts as waiting, so from here on the index is -1 or at least 0.
    if (CurrentDailyRewardToShowIndex >= static_cast<int>(Rewards.size())) CurrentDailyRewardToShowIndex = next;
    if (CurrentDailyRewardToShowIndex < -1) CurrentDailyRewardToShowIndex = -1;
    if (CurrentDailyRewardToShowIndex != -1) log.Info("Show Daily Reward On Day" + std::to_string(CurrentDailyRewardToShowIndex));
    // Hidden first, so that the glow is lit only if a cell in the loop takes it through
    // MarkAsClaim.
    Show(ClaimObjectGlow, false);
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        DailyRewardUI* cell = Rewards[i].UI.get();
        if (!cell) continue;
        const int day = static_cast<int>(i);
        // With next at 2, days 0 and 1 carry the mark. Once the last day has been claimed, next is
        // 0 again and no cell is marked.
        cell->ShowClaimed(day < next);
        if (day == CurrentDailyRewardToShowIndex && ClaimObjectGlow) cell->MarkAsClaim(*ClaimObjectGlow);
    }
    log.Info("All Rewards Before Day Are Claimed" + std::to_string(next));
    const bool waiting = CurrentDailyRewardToShowIndex == -1;
    Show(NoClaim, waiting);
    Show(Claim, !waiting);
    if (!waiting) return;
    // UpdateTime may call RefreshClaim in turn if the reward has just fallen due. That ends there,
    // because a day of 0 or more has been stored by then and the inner call no longer waits.
    UpdateTime();
    if (TimeDisplay) log.Info("daily reward: the next one in " + TimeDisplay->text);
}

void DailyRewardDialogueHandler::LateUpdate() {
    if (!closed_ && CurrentDailyRewardToShowIndex == -1) UpdateTime();
}

void DailyRewardDialogueHandler::UpdateTime() {
    Engine& engine = world().engine();
    const std::int64_t now = engine.wallClock().NowUtc();
    const auto due = DailyRewardSchedule::Check(Progress::LastSavedTime(), now, HoursToCheckBeforeNextReward);
    // The result in due still holds after the claim time is reset to now: for this kind Check
    // already reports the full interval as left, and the countdown below shows it.
    if (due.kind == DailyRewardSchedule::Kind::ClockWentBack) {
        engine.log().Warning("daily reward: the clock went back while waiting; the wait starts again from now");
        Progress::SetLastSavedTime(WallClock::Format(now));
    }
    if (due.due()) {
        // Stored before the refresh, since RefreshClaim takes the claimable day from the store and
        // would otherwise still find -1.
        Progress::SetDailyRewardToShowNow(NextDay());
        RefreshClaim();
        return;
    }
    if (TimeDisplay) TimeDisplay->text = DailyRewardSchedule::Countdown(due.secondsLeft);
}

void DailyRewardDialogueHandler::ClaimDailyReward() {
    if (closed_) return;
    Engine& engine = world().engine();
    const int day = CurrentDailyRewardToShowIndex;
    const std::int64_t now = engine.wallClock().NowUtc();
    // The button may have been on screen for a while, so the stored time decides again here, not
    // the index alone.
    const auto due = DailyRewardSchedule::Check(Progress::LastSavedTime(), now, HoursToCheckBeforeNextReward);
    if (day < 0 || day >= static_cast<int>(Rewards.size()) || !due.due()) {
        // A second tap, or a claim made meanwhile: nothing more to give.
        engine.log().Info("daily reward: nothing to claim now");
        RefreshClaim();
        return;
    }
    // The claim time, the next day and the reward are saved together, so a
    // crash can neither lose today's reward nor let it be claimed again.
    const bool saved = StoreTransaction::Run([&] {
        Progress::SetLastSavedTime(WallClock::Format(now));
        const int next = NextDay() + 1;
        // The cycle wraps: in a 7-day cycle, claiming day 6 makes next 7, which is stored as 0.
        Progress::SetNextDailyRewardToShowIndex(next >= static_cast<int>(Rewards.size()) ? 0 : next);
        // No day is claimable from here until a later check finds the interval passed.
        Progress::SetDailyRewardToShowNow(-1);
        Rewards[static_cast<std::size_t>(day)].GiveReward();
    });
    if (!saved) engine.log().Error("daily reward: the claim could not be saved; it lasts for this run only");
    Close();
}

void DailyRewardDialogueHandler::CloseButtonPressed() { Close(); }

// Both the claim and the close button end here; closed_ makes a second call do nothing. The time
// scale is set to 1 whatever it was before.
void DailyRewardDialogueHandler::Close() {
    if (closed_) return;
    closed_ = true;
    world().engine().clock().setTimeScale(1.0f);
    world().Destroy(gameObject());
}

void DailyRewardDialogueHandler::Describe(TypeBuilder<DailyRewardDialogueHandler>& t) {
    using H = DailyRewardDialogueHandler;
    t.Field("Rewards", &H::Rewards)
        .Field("TimeDisplay", &H::TimeDisplay)
        .Field("Claim", &H::Claim)
        .Field("NoClaim", &H::NoClaim)
        .Field("ClaimObjectGlow", &H::ClaimObjectGlow)
        .Field("RewardCellTemplate", &H::RewardCellTemplate)
        .Field("RewardCellsParent", &H::RewardCellsParent)
        .Field("CellSpacing", &H::CellSpacing)
        .Op("RefreshClaim", &H::RefreshClaim)
        .Op("ClaimDailyReward", &H::ClaimDailyReward)
        .Op("CloseButtonPressed", &H::CloseButtonPressed);
}

}  // namespace busline
