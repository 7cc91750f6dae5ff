/*
 * Tests which network an ad event draws, when an ad may show, and where a miss is passed on. A
 * test builds an XML schedule from the string helpers and loads it with Use; it then asks the
 * handler for a draw directly, or shows an event through AdInitializer, which adds the delay gate
 * and the hand-over. Outcomes are read from log lines, scripted networks' counts and stored skip
 * counters. The handler is a singleton, so loops over cases call Restart before loading the next
 * document.
 */
#include <gtest/gtest.h>

#include <regex>

#include "AdsFixture.h"
#include "ads/AdvertisementHandler.h"
#include "frame/VELMSettings.h"
#include "ui/Button.h"

namespace busline::test {
namespace {

using T = AdvertisementType;

class SchedulingTest : public AdsTest {
protected:
    AdvertisementHandler& Handler() { return AdvertisementHandler::GetInstance(); }
    // ASSERT_TRUE needs a void function and leaves just this helper: after a refused document the
    // test is marked failed, but its body goes on.
    void Use(const std::string& document) { ASSERT_TRUE(Handler().ReadFileFromXMLData(document, "test")) << LogText(); }
    // Starts the networks, so the delay is the settings' one, then moves
    // game time past it.
    void Ready(float delay = 10.0f) {
        VELMSettings::SetAD_SHOW_DELAY(delay);
        AdInitializer::InitializeAndLoadAllAds();
        // The default of 10 gives 660 steps, counting 60 to the second; the added second keeps
        // clear of the exact limit.
        Step(static_cast<int>((delay + 1.0f) * 60.0f));
    }
    // The networks string goes in as given, so the order of the Net pieces becomes the order of
    // Advertisements.
    static std::string Event(const std::string& name, const std::string& networks, int skip = 0) {
        return "<Advertisement Name=\"" + name + "\"><SkipCount>" + std::to_string(skip) + "</SkipCount>" + networks + "</Advertisement>";
    }
    // The weight is a share relative to the event's other networks; the weights of an event may
    // have any sum.
    static std::string Net(const std::string& name, int weight) {
        return "<AdvertisementType Name=\"" + name + "\"><Percentage>" + std::to_string(weight) + "</Percentage></AdvertisementType>";
    }
    static std::string Failures(std::initializer_list<const char*> names) {
        std::string s = "<FailureStack>";
        for (const char* n : names) s += "<AdvertisementType Name=\"" + std::string(n) + "\"/>";
        return s + "</FailureStack>";
    }
};

// Weights 3, 0 and 1 are laid end to end: AdColony gets 0 to 3, AppLovin 3 to 3, and Vungle starts
// at 3. The end is exclusive, so a draw of 3 belongs to Vungle.
TEST_F(SchedulingTest, WeightsSliceTheDrawAndEachDrawPicksItsSlice) {
    Use("<R>" + Event("GameComplete", Net("Admob", 50) + Net("Vungle", 50)) + Event("GameFail", Net("AdColony", 3) + Net("AppLovin", 0) + Net("Vungle", 1)) + "</R>");
    const AdvertisementEvent* fail = Handler().GetAdvertisementEventWithType(AdvertisementEventType::GameFail);
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->MaximumPercentage, 4) << "weights need not add up to 100";
    EXPECT_EQ(fail->Advertisements[1].RandomRangeStart, 3);
    EXPECT_EQ(fail->Advertisements[1].RandomRangeEnd, 3) << "a zero weight has an empty slice";
    EXPECT_EQ(fail->Advertisements[2].RandomRangeStart, 3);

    // Every draw lands in the slice of the network it names.
    int first = 0, second = 0;
    const std::regex drawn("Random Number Was ([0-9]+) And Generating Ad (\\w+)");
    for (int i = 0; i < 200; ++i) {
        const T chosen = Handler().GetAdTypeToShowAtAdEvent(AdvertisementEventType::GameComplete);
        std::smatch m;
        // The draw's line must be the newest in the log, so it is read before anything else can
        // write one.
        const std::string line = e().log().lines().back().text;
        ASSERT_TRUE(std::regex_search(line, m, drawn)) << line;
        const int r = std::stoi(m[1]);
        EXPECT_EQ(chosen, r < 50 ? T::Admob : T::Vungle) << "r " << r;
        (chosen == T::Admob ? first : second)++;
    }
    // Even draws would give each network about 100 of the 200; asking for just over 50 leaves
    // chance some seven standard deviations of room.
    EXPECT_GT(first, 50);
    EXPECT_GT(second, 50);
}

// A stored counter per event goes up with each skipped call and back to 0 with the draw: a skip
// count of 2 gives 1, 2, draw, 1, 2, draw.
TEST_F(SchedulingTest, SkipCountsSkipThatManyBetweenTwoDraws) {
    struct Case {
        int skip;
        const char* pattern;  // d = drawn, s = skipped
    };
    for (const Case& c : {Case{0, "dddddd"}, Case{1, "sdsdsd"}, Case{2, "ssdssd"}, Case{5, "sssssd"}}) {
        Restart();
        Use("<R>" + Event("GamePause", Net("Admob", 100), c.skip) + "</R>");
        std::string seen;
        for (std::size_t i = 0; i < std::strlen(c.pattern); ++i) {
            seen += Handler().GetAdTypeToShowAtAdEvent(AdvertisementEventType::GamePause) == T::Admob ? 'd' : 's';
        }
        EXPECT_EQ(seen, c.pattern) << "skip count " << c.skip;
    }
    EXPECT_EQ(e().prefs().GetInt("GamePauseSkipCount"), 0) << "stored under the member name";
}

TEST_F(SchedulingTest, EventsWithoutADrawableNetworkShowNothing) {
    struct Case {
        const char* what;
        std::string networks;
        const char* line;
    };
    // Zero weights add up to an empty range with nothing to draw from. An icon drawn beside
    // another entry makes the handler draw again; as Admob's slice is empty here, each redraw
    // meets the icon, so the retries have to end by themselves with NONE.
    const Case cases[] = {
        {"no networks", "", nullptr},
        {"only zero weights", Net("Admob", 0), nullptr},
        {"only the icon", Net("IconAd", 100), "Selection Screen None"},
        {"the icon with all the weight", Net("IconAd", 100) + Net("Admob", 0), "Was Selection Icon Ad, Looping Again"},
    };
    for (const Case& c : cases) {
        Restart();
        Use("<R>" + Event("GameComplete", c.networks) + "</R>");
        EXPECT_EQ(Handler().GetAdTypeToShowAtAdEvent(AdvertisementEventType::GameComplete), T::NONE) << c.what;
        if (c.line) {
            EXPECT_TRUE(Logged(c.line)) << c.what;
        }
    }
    EXPECT_EQ(Handler().GetAdTypeToShowAtAdEvent(AdvertisementEventType::GamePause), T::NONE);
    EXPECT_TRUE(Logged("No Ad Event With Type GamePause Added. Please Ad One(If Required)"));
}

TEST_F(SchedulingTest, TheDelayGateHoldsBackTheSecondAdButTheSkipCounterMoves) {
    Use("<R>" + Event("GameComplete", Net("Admob", 100), 1) + Event("GameFail", Net("Admob", 100)) + "</R>");
    auto admob = Script(T::Admob, true);
    // Ready is not used here, because the first event must come before the delay has run out.
    VELMSettings::SetAD_SHOW_DELAY(10.0f);
    AdInitializer::InitializeAndLoadAllAds();
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameFail);
    EXPECT_EQ(admob->shown, 0) << "the first ad of a run also waits the delay";
    EXPECT_TRUE(Logged("Cannot Show Ad This Time. Please Wait"));
    Step(11 * 60);
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameFail);
    EXPECT_EQ(admob->shown, 1);
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameComplete);  // skipped
    EXPECT_EQ(e().prefs().GetInt("GameCompleteSkipCount"), 1);
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameComplete);  // drawn, but too soon
    EXPECT_EQ(admob->shown, 1);
    // The draw comes before the delay gate, so its reset of the counter stands even when the gate
    // then refuses the ad.
    EXPECT_EQ(e().prefs().GetInt("GameCompleteSkipCount"), 0) << "the counter moved on although nothing showed";
}

TEST_F(SchedulingTest, AMissHandsOverAlongTheFailureOrder) {
    struct Case {
        const char* what;
        std::string order;
        T first;
        T expectShown;  // NONE: nothing shows
        int firstAsked;
    };
    // After a miss the next entry in the order is tried, wrapping at the end: with Vungle,
    // AdColony a miss of AdColony leads back to Vungle. A lone AdColony is its own successor and
    // stops at the failure limit. Chartboost does not add to that count, so an order of it alone
    // needs another way to end, though it logs the same line.
    const Case cases[] = {
        {"to the next in the order", Failures({"AdColony", "AppLovin", "Vungle"}), T::AdColony, T::Vungle, 1},
        {"round from the last to the first", Failures({"Vungle", "AdColony"}), T::AdColony, T::Vungle, 1},
        {"not in the order: Vungle next", Failures({"AppLovin"}), T::AdColony, T::Vungle, 1},
        {"the built-in order without a FailureStack", "", T::AdColony, T::Admob, 1},
        {"Chartboost passes on uncounted", Failures({"Chartboost", "Vungle"}), T::Chartboost, T::Vungle, 0},
        {"the only entry retries itself up to the limit", Failures({"AdColony"}), T::AdColony, T::NONE, AdInitializer::TotalFailuresToTest},
        {"an order of Chartboost alone ends", Failures({"Chartboost"}), T::Chartboost, T::NONE, 0},
    };
    for (const Case& c : cases) {
        Restart();
        Use("<R>" + Event("GameFail", Net(std::string(NameOf(c.first)), 100)) + c.order + "</R>");
        // Scripted anew for each case, after Restart and before Ready starts the networks.
        auto first = Script(c.first, false);
        auto vungle = Script(T::Vungle, c.expectShown == T::Vungle);
        auto admob = Script(T::Admob, c.expectShown == T::Admob);
        if (c.first == T::Chartboost) first = std::make_shared<ScriptedNetwork::Calls>();
        Ready();
        AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameFail);
        EXPECT_EQ(first->asked, c.firstAsked) << c.what;
        EXPECT_EQ(vungle->shown, c.expectShown == T::Vungle ? 1 : 0) << c.what;
        EXPECT_EQ(admob->shown, c.expectShown == T::Admob ? 1 : 0) << c.what;
        if (c.expectShown == T::NONE) {
            EXPECT_TRUE(Logged("Reached Failure Limit, NO AD SHOWN")) << c.what;
        }
    }
}

TEST_F(SchedulingTest, DesktopNetworksReportNoFillAndEveryHandOverIsCounted) {
    Use("<R>" + Event("GameFail", Net("Admob", 100)) + "</R>");
    Ready();
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameFail);
    // The miss that reaches the limit is not handed on, so there is one hand-over fewer than
    // misses: a limit of 10 gives 9 lines.
    EXPECT_EQ(CountLogged("Next Ad To Show After Failure of "), AdInitializer::TotalFailuresToTest - 1);
    EXPECT_TRUE(Logged("Ads Failed Till Now 10"));
    EXPECT_TRUE(Logged("Reached Failure Limit, NO AD SHOWN"));
    // The next event starts counting afresh.
    Step(11 * 60);
    // Without this the first event's own count of 1 would satisfy the check below.
    e().log().Clear();
    AdInitializer::ShowAdWithEventType(AdvertisementEventType::GameFail);
    EXPECT_TRUE(Logged("Ads Failed Till Now 1"));
}

TEST_F(SchedulingTest, HooksReportRatingAndAnalyticsAndShowTheIconWhereListed) {
    // IconAd is listed for GameComplete alone, which is why the GameFail hook must not show the
    // icon.
    Use("<R><AdvertisementIcons><DelayPerAd Value=\"3\"/><Icons><I><Icon Value=\"https://127.0.0.1:1/none.png\"/>"
        "<PlayStoreURL Value=\"https://store.example.org/x\"/></I></Icons></AdvertisementIcons>" +
        Event("GameComplete", Net("IconAd", 100)) + Event("GameFail", Net("Admob", 100)) + "</R>");
    std::vector<std::string> sent;
    AdNetworks::Of(e()).SetAnalytics([&](const std::string& event) { sent.push_back(event); });
    Ready();
    AdInitializer::ShowGamePlayStartAdd();
    AdInitializer::ShowGameFaillScreenAdd();
    // Compared as a whole: play start sends two events, a failure one, and starting the networks
    // none.
    EXPECT_EQ(sent, (std::vector<std::string>{"GamePlay Start 0 v 0.1.0", "GameplayStart v 0.1.0", "GameFail v 0.1.0"}));
    EXPECT_FALSE(Logged("Showing Icon Ads"));
    AdInitializer::ShowGameCompleteScreenAdd();
    EXPECT_TRUE(Logged("Showing Icon Ads"));
    // The log line is there at once; the object is looked for after a step, with or without the
    // clone suffix.
    Step();
    EXPECT_TRUE(e().world().Find("IconAdInterstitial(Clone)") || e().world().Find("IconAdInterstitial"));
}

// At first neither network has a banner: AppLovin passes to Admob and Admob back, and one line for
// each shows that the pair does not go round.
TEST_F(SchedulingTest, BannersTryEachNetworkOnce) {
    AdInitializer::ShowBannerView();
    EXPECT_EQ(CountLogged("Applovin Banner Failed Trying To Show Admob Banner"), 1);
    EXPECT_EQ(CountLogged("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads"), 1);
    auto calls = std::make_shared<ScriptedNetwork::Calls>();
    AdNetworks::Of(e()).Set(T::AppLovin, std::make_unique<ScriptedNetwork>(calls, false, true));
    // The first call logged the very line that is denied below.
    e().log().Clear();
    AdInitializer::ShowBannerView();
    EXPECT_EQ(calls->banners, 1);
    EXPECT_FALSE(Logged("Applovin Banner Failed"));
}

TEST_F(SchedulingTest, DocumentAddressesOpenOnlyAsHttps) {
    std::vector<std::string> opened;
    ExternalLinkOpener(opened);
    AdInitializer::OpenDocumentAddress("https://store.example.org/a");
    AdInitializer::OpenDocumentAddress("http://store.example.org/a");
    AdInitializer::OpenDocumentAddress("javascript:alert(1)");
    AdInitializer::OpenDocumentAddress("");
    // The whole list is compared, so the http, javascript and empty addresses must have added
    // nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.org/a"}));
    AdInitializer::RateUsButtonPress();
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=com.busline.game");
}

}  // namespace
}  // namespace busline::test
