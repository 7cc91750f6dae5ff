/*
 * Tests the refresh of advertisement settings from a server, played by a LoopbackServer. A test
 * puts documents on the server, starts a refresh with a completion callback, and steps frames
 * until the callback has run. It then looks at the handler's settings, the local copy, the log and
 * the server's record of requests. An accepted document replaces both settings and copy, while a
 * refused or absent one leaves both as they were.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "LoopbackServer.h"
#include "ads/AdSettingsDocument.h"
#include "ads/AdvertisementHandler.h"
#include "frame/VELMSettings.h"

namespace busline::test {
namespace {

// No leading slash, because these are appended to the server's url(), which already ends in one.
// The searches in the access log put the slash back.
const std::string kPath = "advertisement_settings/com.busline.game.xml";
const std::string kBrandPath = "advertisement_settings/ApplicationBrands.xml";
// "MARKER" stands in for what the log must never carry: the document's text.
const std::string kGood = R"(<Server><ApplicationBrandName Value="Northwind"/><AdShowDelay Value="12"/>
  <Advertisement Name="GameComplete"><AdvertisementType Name="IconAd"><Percentage>100</Percentage></AdvertisementType></Advertisement>
  <FailureStack><AdvertisementType Name="AdColony"/></FailureStack>
  <AdvertisementIDs><AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>MARKER-vungle-id</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>
</Server>)";

class OnlineRefreshTest : public AdsTest {
protected:
    static void SetUpTestSuite() { server = new LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    OnlineRefreshTest() {
        // The server outlives each test, so documents left by an earlier one are removed first. A
        // test starts with nothing to fetch until it writes something.
        server->Remove(kPath);
        server->Remove("advertisement_settings/Default_Northwind.xml");
        server->Remove(kBrandPath);
        Point(server->url());
    }
    void Point(const std::string& address, float totalTimeout = 5.0f) {
        // Builds the settings from scratch, so a second call replaces address and limits together.
        // A refresh that asks for two documents at 5 seconds each still ends within StepUntil's 20
        // seconds, so a stuck request shows up as its own timeout.
        AdServerSettings s;
        s.ServerAddress = address;
        s.CaFile = server->certFile();
        s.ConnectTimeoutSeconds = 2.0f;
        s.TotalTimeoutSeconds = totalTimeout;
        AdServerSettings::Override(e(), s);
    }
    // The handler as a fresh start finds it, then one online refresh.
    AdvertisementHandler& Refresh() {
        AdvertisementHandler& h = AdvertisementHandler::GetInstance();
        // The flag says that the refresh ended, not that it succeeded: refused and missing
        // documents raise it too.
        bool done = false;
        h.LoadAdvertisementSettingsOnline([&] { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; })) << "refresh never ended";
        return h;
    }
    // Settings in force before the refresh, to see they stay.
    void StartWithGood() {
        server->Write(kPath, kGood);
        Refresh();
        ASSERT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 1u) << LogText();
        // Clears the messages of the good refresh, so that later log checks see only what the next
        // one writes.
        e().log().Clear();
    }

    static LoopbackServer* server;
};
LoopbackServer* OnlineRefreshTest::server = nullptr;

TEST_F(OnlineRefreshTest, ThePackageDocumentIsAppliedAndStoredWithoutLoggingItsText) {
    server->Write(kPath, kGood);
    AdvertisementHandler& h = Refresh();
    ASSERT_EQ(h.AdEvents.size(), 1u) << LogText();
    EXPECT_TRUE(h.TestExistanceIconAdAtAdEvent(AdvertisementEventType::GameComplete));
    EXPECT_EQ(h.FailureStack, std::vector<AdvertisementType>{AdvertisementType::AdColony});
    EXPECT_FLOAT_EQ(VELMSettings::getAD_SHOW_DELAY(), 12.0f);
    // The identifier must reach the settings though it may not reach the log. Checking both shows
    // that the marker was really read, so its absence from the log means something.
    EXPECT_EQ(VELMSettings::getVUNGLE_APP_ID_ANDROID(), "MARKER-vungle-id");
    EXPECT_EQ(ReadFile(LocalCopy()), kGood);
    EXPECT_TRUE(Logged("Tring To Read From " + server->url() + kPath + " (" + std::to_string(kGood.size()) + " bytes)"));
    EXPECT_EQ(LogText().find("MARKER"), std::string::npos) << "neither the text nor an identifier is logged";
}

TEST_F(OnlineRefreshTest, AMissingPackageDocumentFallsBackToTheBrandDefault) {
    // The brand's name forms the fallback path, Default_ followed by Northwind, so it has to be
    // set before the refresh. The constructor has already removed the package document.
    VELMSettings::SetApplicationBrand(ApplicationBrand{.BrandName = "Northwind"});
    const std::string fallback = "<D><Advertisement Name=\"GameFail\"/></D>";
    server->Write("advertisement_settings/Default_Northwind.xml", fallback);
    AdvertisementHandler& h = Refresh();
    ASSERT_EQ(h.AdEvents.size(), 1u) << LogText();
    EXPECT_EQ(h.AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_EQ(ReadFile(LocalCopy()), fallback);
    EXPECT_TRUE(Logged("No Ads File With Package Name Found  Trying To Read Default XML File With Path " + server->url() +
                       "advertisement_settings/Default_Northwind.xml"));
    const std::string requests = server->accessLog();
    // The space after the path ends the request target, so a longer path that merely starts the
    // same does not match.
    EXPECT_NE(requests.find("GET /" + kPath + " "), std::string::npos);
    EXPECT_NE(requests.find("GET /advertisement_settings/Default_Northwind.xml "), std::string::npos);
}

TEST_F(OnlineRefreshTest, NoDocumentAtAllKeepsTheStoredSettings) {
    StartWithGood();
    // Now neither the package document nor a Northwind default is on the server, so the refresh
    // has nothing to apply.
    server->Remove(kPath);
    Refresh();
    EXPECT_TRUE(Logged("Error Retrieving Server Ads File"));
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 1u);
    EXPECT_EQ(ReadFile(LocalCopy()), kGood);
}

TEST_F(OnlineRefreshTest, HostileDocumentsFromTheServerAreRefusedWhole) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string deep = "<Root>";
    // Two thousand elements opened inside one another and never closed, which would be hard on a
    // parser that recurses once per level.
    for (int i = 0; i < 2000; ++i) deep += "<n>";
    // Each text goes wrong in its own way. The oversized one is well-formed, so size is the reason
    // to refuse it: 1,048,586 spaces and 13 bytes of tags make 1,048,599 bytes, 23 more than 1
    // MiB. The bytes FF and FE cannot occur in UTF-8.
    const Case cases[] = {
        {"over the cap", "<Root>" + std::string(1024 * 1024 + 10, ' ') + "</Root>"},
        {"malformed", "<Root><Advertisement Name=\"GameFail\">"},
        {"deep nesting", deep},
        {"entity expansion", "<!DOCTYPE r [<!ENTITY a \"x\">]><Root><Advertisement Name=\"&a;\"/></Root>"},
        {"wrong type", "<Root><Advertisement Name=\"GameFail\"><SkipCount><b>1</b></SkipCount></Advertisement></Root>"},
        {"non-numeric count", "<Root><Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Admob\"><Percentage>lots</Percentage></AdvertisementType></Advertisement></Root>"},
        {"http address", "<Root><PrivacyDialogue><Text>t</Text><PrivacyURL>http://example.org/</PrivacyURL></PrivacyDialogue></Root>"},
        {"javascript: address", "<Root><AdvertisementIcons><Icons><I><Icon Value=\"javascript:void(0)\"/><PlayStoreURL Value=\"https://s.example.org/\"/></I></Icons></AdvertisementIcons></Root>"},
        {"invalid UTF-8", "<Root><ApplicationBrandName Value=\"\xFF\xFE\"/></Root>"},
    };
    StartWithGood();
    for (const Case& c : cases) {
        server->Write(kPath, c.text);
        // Cleared for each case, so a message from the previous document cannot satisfy the checks
        // below.
        e().log().Clear();
        AdvertisementHandler& h = Refresh();
        ASSERT_EQ(h.AdEvents.size(), 1u) << c.what;
        EXPECT_TRUE(h.TestExistanceIconAdAtAdEvent(AdvertisementEventType::GameComplete)) << c.what << ": the previous settings stay";
        EXPECT_EQ(ReadFile(LocalCopy()), kGood) << c.what;
        // Either wording will do, since a document over the size cap may be reported by its size
        // instead of as refused.
        const bool named = Logged("refused, the previous settings stay") || Logged("larger than");
        EXPECT_TRUE(named) << c.what << "\n" << LogText();
        EXPECT_TRUE(Logged(server->url() + kPath)) << c.what << ": the error names the address";
    }
}

TEST_F(OnlineRefreshTest, ASlowServerNeverHoldsAFrame) {
    StartWithGood();
    server->Write(kPath, std::string(8000, ' ') + kGood);
    // The padded document gives the slow address over 8000 bytes to send, and the one-second total
    // limit is what ends the refresh.
    Point(server->url() + "slow/", 1.0f);
    AdvertisementHandler& h = AdvertisementHandler::GetInstance();
    bool done = false;
    h.LoadAdvertisementSettingsOnline([&] { done = true; });
    // Taken after the call, so the five steps must add exactly five frames. That refreshing()
    // still holds afterwards shows the request was pending all along and did not block them.
    const auto frames = e().clock().frameCount();
    Step(5);
    EXPECT_EQ(e().clock().frameCount(), frames + 5);
    EXPECT_TRUE(h.refreshing());
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(Logged("timed out"));
    EXPECT_EQ(h.AdEvents.size(), 1u);
}

TEST_F(OnlineRefreshTest, TheBrandDocumentSetsTheSelectedBrand) {
    server->Write(kPath, kGood);
    server->Write(kBrandPath, R"(<Brands><Brand Name="Northwind"><MoreAppURL_Android Value="https://more.example.org/"/>
        <AppLovinAppID Value="MARKER-lovin"/></Brand></Brands>)");
    // The refresh has to come first: it reads ApplicationBrandName from the package document into
    // ApplicationBrandNameSTR, and that name, Northwind, is then looked up in the brand document.
    AdvertisementHandler& h = Refresh();
    bool done = false;
    h.GetBrandDetailOnline(h.ApplicationBrandNameSTR, [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(Logged("Found Brand"));
    EXPECT_EQ(AdInitializer::SelectedBrand().MoreAppURL_Android, "https://more.example.org/");
    EXPECT_EQ(LogText().find("MARKER"), std::string::npos);

    server->Write(kBrandPath, R"(<Brands><Brand Name="Northwind"><MoreAppURL_Android Value="http://plain.example.org/"/></Brand></Brands>)");
    // Lowered again, or the next wait would end at once on the first request's result.
    done = false;
    h.GetBrandDetailOnline(h.ApplicationBrandNameSTR, [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(AdInitializer::SelectedBrand().MoreAppURL_Android, "https://more.example.org/") << "a refused brand changes nothing";
}

TEST_F(OnlineRefreshTest, WithoutAServerNothingIsRequested) {
    // Default settings carry no server address, so there is nothing to ask.
    AdServerSettings::Override(e(), AdServerSettings{});
    const std::string before = server->accessLog();
    bool done = false;
    AdvertisementHandler::GetInstance().LoadAdvertisementSettingsOnline([&] { done = true; });
    // No frame is stepped here: the callback must already have run inside the call.
    EXPECT_TRUE(done) << "done at once";
    // The access log covers the whole suite, so it is compared with its earlier state and not with
    // an empty one.
    EXPECT_EQ(server->accessLog(), before);
    for (const char* bad : {"http://127.0.0.1/", "ftp://127.0.0.1/", "javascript:x"}) {
        // Neither plain http nor another scheme counts as a server; the settings then behave as if
        // none were set.
        AdServerSettings::Override(e(), bad, "");
        EXPECT_FALSE(AdServerSettings::Of(e()).configured()) << bad;
    }
}

TEST_F(OnlineRefreshTest, StartUpRunsTheRefreshesThenStartsTheNetworks) {
    server->Write(kPath, kGood);
    e().world().Create("Ads").AddComponent<AdInitializer>();
    Step();
    EXPECT_FALSE(AdInitializer::initialized()) << "waiting for the server";
    ASSERT_TRUE(StepUntil([] { return AdInitializer::initialized(); })) << LogText();
    const int requested = e().log().Find("Requesting For Online File");
    // Each search begins at the previous hit, so the comparisons below establish the order:
    // request, read, networks loaded.
    const int read = e().log().Find("Tring To Read From", requested);
    const int loaded = e().log().Find("All Ads Are Loaded", read);
    EXPECT_GE(requested, 0);
    EXPECT_GT(read, requested);
    EXPECT_GT(loaded, read);
    // The brand document is asked for but absent, as the constructor removed it, so start-up must
    // also finish without it.
    EXPECT_NE(server->accessLog().find("GET /" + kBrandPath), std::string::npos);
}

}  // namespace
}  // namespace busline::test
