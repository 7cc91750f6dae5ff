/*
 * Tests when the rating dialogue appears and when the update, information and privacy notices do.
 * A rating test plays a launch by restarting the engine on the same data folder with a fixed
 * clock, so counts and times saved through Progress carry over to the next launch. The notice
 * tests cover two stages: AdNotices::Decide raises WillShow flags in AdSharedValues from the
 * settings and the saved history, and presenter components turn raised flags into dialogues,
 * lowering them as they do.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/AdNotices.h"
#include "ads/AdSharedValues.h"
#include "ads/InformationDialogueCheck.h"
#include "ads/PrivacyPolicyCheck.h"
#include "ads/RatingSystem.h"
#include "ads/UpdateDialogueShowTest.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "frame/VELMSettings.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

class RatingTest : public AdsTest {
protected:
    // One launch at `now`: a fresh engine on the same data, a rating system in it.
    RatingSystem& Launch(Clock::time_point now, ConditionType type = ConditionType::OR, bool tripMade = true) {
        // Comes first, because the clock, the component and its fields belong to the new engine.
        // They are in place before Step gives the rating system its first frame, where the launch
        // is counted and judged.
        Restart();
        // Two unlocked levels stand for a finished first trip; with one, nothing may prompt.
        Progress::SetUnlockedLevelsCount(tripMade ? 2 : 1);
        // The time is copied into the function, which stays in use after this call returns.
        RatingSystem::SetClock(e(), [now] { return now; });
        RatingSystem& r = e().world().Create("Rating").AddComponent<RatingSystem>();
        r.LaunchConditionType = type;
        r.RatingEvents = {{"GameComplete", 3}};
        Step();
        return r;
    }
    // Null while no dialogue is open. Press does not check for that, so assert the dialogue first.
    GameObject* Dialog() { return e().world().Find("RatingDialogue"); }
    void Press(const char* button) { Dialog()->transform().Find(std::string("Card/") + button)->gameObject().GetComponent<Button>()->Press(); }

    Clock::time_point t0 = Clock::now();
};

TEST_F(RatingTest, LaunchConditions) {
    struct Case {
        const char* what;
        int launches;  // this launch's number
        std::chrono::hours since;
        ConditionType type;
        bool prompt;
    };
    // The rows place the launch limit at six, and the time limit above two hours but no later than
    // four. With OR one of the two is enough; with AND ten launches after two hours still do not
    // prompt.
    const Case cases[] = {
        {"first launch ever", 1, 0h, ConditionType::OR, false},
        {"fifth launch, an hour on", 5, 1h, ConditionType::OR, false},
        {"sixth launch", 6, 1h, ConditionType::OR, true},
        {"four hours on", 2, 4h, ConditionType::OR, true},
        {"AND: ten launches, two hours", 10, 2h, ConditionType::AND, false},
        {"AND: six launches, five hours", 6, 5h, ConditionType::AND, true},
    };
    for (const Case& c : cases) {
        Reinstall();
        // The launch counts itself, so the stored number is one less: launch 6 starts from 5. For
        // launch 1 nothing is stored, which makes it a true first launch.
        if (c.launches > 1) {
            Progress::SetLaunchedCount(c.launches - 1);
            Progress::SetLastLaunchTime(RatingSystem::FormatTime(t0));
            Progress::SetDayBasedRatingTimeStart(RatingSystem::FormatTime(t0));
        }
        // This rebuilds the engine, so the values set above reach the rating system through the
        // data folder.
        Launch(t0 + c.since, c.type);
        EXPECT_EQ(Dialog() != nullptr, c.prompt) << c.what;
    }
}

TEST_F(RatingTest, NothingPromptsBeforeTheFirstTrip) {
    // Twenty launches and 48 hours are past both limits, so the missing trip is the one thing that
    // holds the prompt back.
    Progress::SetLaunchedCount(20);
    Progress::SetLastLaunchTime(RatingSystem::FormatTime(t0));
    Progress::SetDayBasedRatingTimeStart(RatingSystem::FormatTime(t0));
    Launch(t0 + 48h, ConditionType::OR, false);
    EXPECT_FALSE(Dialog()) << "launches and days, but no trip";
    // Five events are more than the three that RatingEvents asks for.
    for (int i = 0; i < 5; ++i) RatingSystem::EventDidOccur("GameComplete");
    Step();
    EXPECT_FALSE(Dialog()) << "events, but no trip";
}

TEST_F(RatingTest, TheSixthLaunchPromptsAndStartsCountingAgain) {
    // The launches lie a minute apart, so the time limit is far off and the sixth can prompt by
    // count alone.
    for (int i = 1; i <= 5; ++i) Launch(t0 + std::chrono::minutes(i));
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Progress::LaunchedCount(), 5);
    Launch(t0 + 6min);
    ASSERT_TRUE(Dialog());
    Step();  // its start
    // Counting starts over when the prompt appears, so the next launch would be number one.
    EXPECT_EQ(Progress::LaunchedCount(), 0);
    EXPECT_EQ(Dialog()->GetComponent<RatingDialogueHandler>()->Type, RatingDialogueType::LaunchCountBased);
    // The game runs at another speed while the dialogue is open. Closing it has to restore 1.0, or
    // play would go on at that speed.
    EXPECT_FLOAT_EQ(e().clock().timeScale(), RatingDialogueHandler::kTimeScale);
    Press("Later");
    Step();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Progress::LaunchCountRemindMeLatterStarted(), 1);
    EXPECT_FLOAT_EQ(e().clock().timeScale(), 1.0f);
}

TEST_F(RatingTest, FirstLaunchWritesTheReferenceMoments) {
    Launch(t0);
    EXPECT_FALSE(Dialog());
    EXPECT_TRUE(Logged("Game Is Launching For The First Time"));
    EXPECT_EQ(Progress::DayBasedRatingTimeStart(), RatingSystem::FormatTime(t0));
    EXPECT_EQ(Progress::LastLaunchTime(), RatingSystem::FormatTime(t0));
    Clock::time_point back;
    ASSERT_TRUE(RatingSystem::ParseTime(Progress::LastLaunchTime(), back));
    // The stored text may be coarser than the system clock, so the time read back is compared to
    // within a second.
    EXPECT_LT(std::chrono::abs(back - t0), 1s);
    EXPECT_FALSE(RatingSystem::ParseTime("yesterday", back));
}

TEST_F(RatingTest, ABrokenStoredTimeCountsFromNow) {
    Progress::SetLastLaunchTime("garbage");
    Progress::SetDayBasedRatingTimeStart("12/25/2026 1:00 PM");
    RatingSystem& r = Launch(t0);
    // Neither stored text parses, so both times are treated as absent and counting begins at t0.
    // Writing the new start back keeps the next launch from meeting the bad text again.
    EXPECT_FLOAT_EQ(r.HoursSinceDayBasedRatingStarted, 0.0f);
    EXPECT_EQ(Progress::DayBasedRatingTimeStart(), RatingSystem::FormatTime(t0));
}

TEST_F(RatingTest, TheThirdGameCompletePromptsUntilThePlayerRates) {
    std::vector<std::string> opened;
    Launch(t0);
    // Set after Launch, which replaces the engine that holds the opener.
    ExternalLinkOpener(opened);
    AdInitializer::ShowGameCompleteScreenAdd();
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_FALSE(Dialog());
    AdInitializer::ShowGameCompleteScreenAdd();
    ASSERT_TRUE(Dialog());
    // The count is kept in the prefs under the event's name. It is 1 and 2 after the first two
    // calls; the third reaches the limit, opens the dialogue within the call and sets it back to
    // 0.
    EXPECT_EQ(e().prefs().GetInt("GameComplete"), 0);
    EXPECT_EQ(Dialog()->GetComponent<RatingDialogueHandler>()->Type, RatingDialogueType::EventBaseds);
    Step();
    Press("Rate");
    Step();
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.busline.game"});
    EXPECT_EQ(Progress::RatingSystemDisabled(), 1);
    // Three more events would reach the limit again, so it is the disabled flag that keeps the
    // dialogue away.
    for (int i = 0; i < 3; ++i) AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_FALSE(Dialog()) << "rated: no more event prompts";
    EXPECT_TRUE(Logged("Showing Event Based Rating Dialogue"));
}

TEST_F(RatingTest, ASecondRatingSystemRemovesItself) {
    RatingSystem& first = Launch(t0);
    GameObject& second = e().world().Create("Later");
    second.AddComponent<RatingSystem>();
    Step();
    EXPECT_EQ(RatingSystem::Instance(), &first);
    EXPECT_TRUE(Logged("DestroyingLater"));
    // A second start would have counted the same launch twice and left 2 here.
    EXPECT_EQ(Progress::LaunchedCount(), 1) << "its start never ran";
}

class NoticesTest : public AdsTest {
protected:
    // One launch deciding with the settings given.
    AdSharedValues& Decide(const std::function<void(AdSharedValues&)>& settings) {
        // The new engine comes with fresh shared values, so the settings are applied each time and
        // only saved history links the calls. The returned reference dies with the next Restart;
        // read it before deciding again.
        Restart();
        AdSharedValues& v = AdSharedValues::Of(e());
        settings(v);
        AdNotices::Decide(e());
        return v;
    }
};

TEST_F(NoticesTest, UpdateNoticeBySkipCountAndVersion) {
    struct Case {
        const char* what;
        int skip;
        float latest;
        const char* launches;  // y = due
    };
    // A skip count of 2 passes over two launches, shows on the third and starts over, giving
    // nnynny. The notice needs a latest version above the installed 0.1: 0.5 qualifies, while 0.1
    // and 0.05 do not, whatever the skip count.
    const Case cases[] = {
        {"skip 2, older", 2, 0.5f, "nnynny"},
        {"skip 0, older", 0, 0.5f, "yyy"},
        {"skip 0, equal", 0, 0.1f, "nnn"},
        {"skip 1, newer installed", 1, 0.05f, "nnnn"},
    };
    for (const Case& c : cases) {
        Reinstall();
        std::string seen;
        for (std::size_t i = 0; i < std::strlen(c.launches); ++i) {
            AdSharedValues& v = Decide([&](AdSharedValues& s) {
                s.ShouldShowUpdateDialogue = true;
                s.UpdateDialogueSkipCount = c.skip;
                s.UpdateDialogueVersion = c.latest;  // installed: 0.1.0
            });
            seen += v.WillShowUpdateDialogueOnMainMenu ? 'y' : 'n';
        }
        EXPECT_EQ(seen, c.launches) << c.what;
    }
}

TEST_F(NoticesTest, PrivacyOnceEverAndInformationOncePerVersion) {
    auto privacy = [](AdSharedValues& s) { s.ShouldShowPrivacyDialogue = true; };
    EXPECT_TRUE(Decide(privacy).WillShowPrivacyDialogue);
    // No dialogue was opened in between, so the notice is marked as used when it is decided, not
    // when it is shown.
    EXPECT_FALSE(Decide(privacy).WillShowPrivacyDialogue);

    auto info = [](float version) {
        // The version is captured by value, because the returned function runs after info has
        // returned.
        return [version](AdSharedValues& s) {
            s.ShouldShowInformationDialogue = true;
            s.InformationDialogueVersion = version;
        };
    };
    EXPECT_TRUE(Decide(info(1.5f)).WillShowInformationDialogue);
    // The version is part of the key, so 1.5 being marked says nothing about 2.0, which is still
    // due below.
    EXPECT_EQ(e().prefs().GetInt("InformationVersion1.5"), 1);
    EXPECT_FALSE(Decide(info(1.5f)).WillShowInformationDialogue);
    EXPECT_TRUE(Decide(info(2.0f)).WillShowInformationDialogue);
    EXPECT_FALSE(Decide([](AdSharedValues&) {}).WillShowInformationDialogue);
    EXPECT_TRUE(Logged("Dont Show"));
    // Only the first two parts count, so 1.2.3 becomes 1.2 and the installed 0.1.0 compares as
    // 0.1. Text without a number gives 0.
    EXPECT_FLOAT_EQ(AdNotices::InstalledVersion("1.2.3"), 1.2f);
    EXPECT_FLOAT_EQ(AdNotices::InstalledVersion("BUNDLE_VERSION"), 0.0f);
}

TEST_F(NoticesTest, PresentersShowEachRaisedNoticeOnceWithItsTexts) {
    // The flags are raised by hand here, without Decide, so the presenters are tested alone. The
    // update flag stays down, so its presenter must show nothing.
    AdSharedValues& v = AdSharedValues::Of(e());
    v.InformationDialogueText = "Night routes are here.";
    v.InformationDialogueHeading = "New in busline";
    v.PrivacyDialogueText = "We keep little.";
    v.PrivacyDialogueURL = "https://example.org/privacy";
    v.WillShowInformationDialogue = v.WillShowPrivacyDialogue = true;
    GameObject& menu = e().world().Create("Notices");
    menu.AddComponent<InformationDialogueCheck>();
    menu.AddComponent<PrivacyPolicyCheck>();
    menu.AddComponent<UpdateDialogueShowTest>();
    Step(2);
    GameObject* info = e().world().Find("InformationDialogue");
    ASSERT_TRUE(info);
    EXPECT_FALSE(e().world().Find("PrivacyDialogue")) << "waits while the information notice is open";
    EXPECT_FALSE(e().world().Find("UpdateDialogue"));
    // Lowered once the dialogue is up, which is what keeps it from opening again after it is
    // closed.
    EXPECT_FALSE(v.WillShowInformationDialogue) << "consumed";
    const auto textOf = [](GameObject* d, const char* path) { return d->transform().Find(path)->gameObject().GetComponent<Text>()->text; };
    EXPECT_EQ(textOf(info, "Card/Body"), "Night routes are here.");
    EXPECT_EQ(textOf(info, "Card/Title"), "New in busline");
    info->transform().Find("Card/Ok")->gameObject().GetComponent<Button>()->Press();
    Step(2);
    GameObject* privacy = e().world().Find("PrivacyDialogue");
    ASSERT_TRUE(privacy) << "shown once the first is closed";
    // Gives the new dialogue one more frame before its text is read.
    Step();
    EXPECT_EQ(textOf(privacy, "Card/Body"), "We keep little.");

    std::vector<std::string> opened;
    ExternalLinkOpener(opened);
    // Read both opens the stored address and closes the dialogue, as the checks below expect.
    privacy->transform().Find("Card/Read")->gameObject().GetComponent<Button>()->Press();
    Step(2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_FALSE(e().world().Find("InformationDialogue"));
    EXPECT_FALSE(e().world().Find("PrivacyDialogue"));
    EXPECT_FALSE(e().world().Find("InformationDialogue")) << "not shown again";
}

}  // namespace
}  // namespace busline::test
