/*
 * Checks how the ad settings XML is read, from text to typed settings or to an error. One full
 * sample covers the accepted forms, a table of broken documents covers the refusals, and further
 * tests cover name lookup, the built-in document, brand selection and the UTF-8 check. A parse
 * result is tested as a bool: on success its value is read, on failure its error text. The tests
 * share constant text and small builder functions but no changing state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "ads/AdSettingsDocument.h"

namespace busline::test {
namespace {

// One document that holds the odd but accepted forms together: an arbitrary root name, a number
// with spaces around it, an event nested inside a group, unknown names, an empty identifier and a
// repeated dialogue. The expectations in the next test depend on these exact values and on their
// order.
const char* kFull = R"(<?xml version="1.0"?>
<AnyRootAtAll>
  <ApplicationBrandName Value="Northwind"/>
  <AdShowDelay Value="30.5"/>
  <AdvertisementIcons>
    <DelayPerAd Value="4"/>
    <Icons>
      <One><Icon Value="https://cdn.example.org/a.png"/><PlayStoreURL Value="https://store.example.org/a"/></One>
      <Two><Icon Value="https://cdn.example.org/b.png"/><PlayStoreURL Value="https://store.example.org/b"/></Two>
    </Icons>
  </AdvertisementIcons>
  <Advertisement Name="GAMECOMPLETE">
    <SkipCount> 2 </SkipCount>
    <AdvertisementType Name="vireoad"><Percentage>30</Percentage></AdvertisementType>
    <AdvertisementType Name="IconAd"><Percentage>70</Percentage></AdvertisementType>
    <Other>ignored</Other>
  </Advertisement>
  <Group><Advertisement Name="somethingElse"><AdvertisementType Name="NewNetwork"/></Advertisement></Group>
  <FailureStack><AdvertisementType Name="AppLovin"/><AdvertisementType Name="admob"/></FailureStack>
  <AdvertisementIDs>
    <AdvertisementID Name="Admob">
      <AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>banner-unit-7</Value></AdvertisementIDName>
      <AdvertisementIDName Name="AdmobAppID"><Value>read-not-applied</Value></AdvertisementIDName>
    </AdvertisementID>
    <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value></Value></AdvertisementIDName></AdvertisementID>
  </AdvertisementIDs>
  <UpdateVersionDialogue><SkipCount>2</SkipCount><Text>Update now</Text><LiveVersion Value="1.5"/></UpdateVersionDialogue>
  <InformationDialogue><Text>First</Text><Heading>H1</Heading><InformationVersion>1</InformationVersion></InformationDialogue>
  <InformationDialogue><Text>Second</Text><Heading>H2</Heading><InformationVersion>2.5</InformationVersion></InformationDialogue>
  <PrivacyDialogue><Text>We keep little.</Text><PrivacyURL>https://example.org/privacy</PrivacyURL></PrivacyDialogue>
</AnyRootAtAll>)";

TEST(AdSettingsDocument, ReadsEveryPartOfAWholeDocument) {
    const auto parsed = AdSettingsDocument::Parse(kFull);
    // An ASSERT, because the next line dereferences the value, which a failed parse would not
    // provide.
    ASSERT_TRUE(parsed) << parsed.error;
    const AdSettings& s = *parsed.value;
    EXPECT_EQ(s.ApplicationBrandName, "Northwind");
    EXPECT_FLOAT_EQ(s.AdShowDelay.value(), 30.5f);
    EXPECT_FLOAT_EQ(s.DelayPerIconAd.value(), 4.0f);
    // The size is asserted before the second icon is indexed. The wrapper elements are called One
    // and Two, so icons are taken by position and not by an element name.
    ASSERT_EQ(s.Icons->size(), 2u);
    EXPECT_EQ((*s.Icons)[1].IconURL, "https://cdn.example.org/b.png");
    EXPECT_EQ((*s.Icons)[1].PlayStoreURL, "https://store.example.org/b");

    ASSERT_EQ(s.AdEvents.size(), 2u) << "found by name anywhere, in document order";
    const AdvertisementEvent& complete = s.AdEvents[0];
    EXPECT_EQ(complete.DefinedName, AdvertisementEventType::GameComplete);
    // The source text is " 2 ", so blanks around a number are accepted.
    EXPECT_EQ(complete.SkipCount, 2);
    ASSERT_EQ(complete.Advertisements.size(), 2u) << "children with other names are ignored";
    EXPECT_EQ(complete.Advertisements[0].Type, AdvertisementType::VireoAd);
    // Weights are laid end to end. The first network's 30 covers 0 to 30, so the second starts at
    // 30 and its 70 takes it to 100, which is also the event's total.
    EXPECT_EQ(complete.Advertisements[1].RandomRangeStart, 30);
    EXPECT_EQ(complete.Advertisements[1].RandomRangeEnd, 100);
    EXPECT_EQ(complete.MaximumPercentage, 100);
    // An event with an unknown name is kept as Default, not dropped, and its networks are still
    // read.
    EXPECT_EQ(s.AdEvents[1].DefinedName, AdvertisementEventType::Default);
    EXPECT_EQ(s.AdEvents[1].Advertisements[0].Type, AdvertisementType::Admob) << "an unlisted network reads as Admob";
    EXPECT_EQ(s.AdEvents[1].Advertisements[0].Percentage, 0) << "an absent Percentage counts as 0";
    EXPECT_EQ(s.AdEvents[1].SkipCount, 0);

    // The order of the document is kept, and the lower-case "admob" is recognised here too.
    EXPECT_EQ(s.FailureStack, (std::vector<AdvertisementType>{AdvertisementType::AppLovin, AdvertisementType::Admob}));
    EXPECT_TRUE(s.hasIdentifiers);
    EXPECT_EQ(s.Identifiers.AdmobBannerUnit.value(), "banner-unit-7");
    EXPECT_FALSE(s.Identifiers.AnalyticsKey) << "an empty value leaves the setting alone";
    ASSERT_TRUE(s.Update);
    // This count belongs to the dialogue. It is a separate element from the event's SkipCount,
    // although both are 2 in the sample.
    EXPECT_EQ(s.Update->SkipCount, 2);
    // This version comes from a Value attribute, while the information dialogue below gives its
    // version as element text.
    EXPECT_FLOAT_EQ(s.Update->Version, 1.5f);
    ASSERT_TRUE(s.Information);
    EXPECT_EQ(s.Information->Heading, "H2") << "the last one wins";
    EXPECT_FLOAT_EQ(s.Information->Version, 2.5f);
    EXPECT_EQ(s.Privacy->URL, "https://example.org/privacy");
}

// Both lookups ignore letter case but need the whole name, and both answer an unknown name with a
// fallback value instead of an error.
TEST(AdSettingsDocument, NamesMatchInAnyLetterCase) {
    struct Case {
        const char* name;
        AdvertisementEventType event;
    };
    // The space in "game complete" is enough to miss the match. That name and the empty one fall
    // back to Default.
    for (const Case& c : {Case{"gamecomplete", AdvertisementEventType::GameComplete}, Case{"GameFail", AdvertisementEventType::GameFail},
                          Case{"MAINMENUEXITDIALOGUE", AdvertisementEventType::MainMenuExitDialogue},
                          Case{"PlayButtonPress", AdvertisementEventType::PlayButtonPress}, Case{"game complete", AdvertisementEventType::Default},
                          Case{"", AdvertisementEventType::Default}}) {
        EXPECT_EQ(GetAdEventType(c.name), c.event) << c.name;
    }
    struct Net {
        const char* name;
        AdvertisementType type;
    };
    // NONE is a listed name of its own. Unknown and empty names do not become NONE but fall back
    // to Admob.
    for (const Net& c : {Net{"NONE", AdvertisementType::NONE}, Net{"iconAD", AdvertisementType::IconAd}, Net{"Vungle", AdvertisementType::Vungle},
                         Net{"CHARTBOOST", AdvertisementType::Chartboost}, Net{"someone", AdvertisementType::Admob}, Net{"", AdvertisementType::Admob}}) {
        EXPECT_EQ(GetAdType(c.name), c.type) << c.name;
    }
}

// The built-in document goes through the same parser as any other, so an edit that breaks it fails
// here. The event count is asserted first because the third event is indexed afterwards.
TEST(AdSettingsDocument, TheBuiltInDocumentHasItsFourEvents) {
    const auto parsed = AdSettingsDocument::Parse(AdSettingsDocument::BuiltIn());
    ASSERT_TRUE(parsed) << parsed.error;
    ASSERT_EQ(parsed.value->AdEvents.size(), 4u);
    EXPECT_EQ(parsed.value->AdEvents[2].Advertisements[0].Type, AdvertisementType::Chartboost);
    EXPECT_TRUE(parsed.value->FailureStack.empty());
    EXPECT_FALSE(parsed.value->hasIdentifiers);
}

// Builds well-formed XML with the given number of elements inside the root: a depth of 2 gives
// Root, n, n and their closing tags. Depth is thus the one thing that can be refused.
std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<n>";
        close += "</n>";
    }
    return "<Root>" + open + close + "</Root>";
}

// Wraps the text in a valid event, so a case need spell out just the part that is wrong.
std::string Ad(const std::string& inner) { return "<Root><Advertisement Name=\"GameComplete\">" + inner + "</Advertisement></Root>"; }

// The hostile and broken documents the server may send: each is refused
// whole, with the first fault named.
struct Hostile {
    // Names the case in failure messages; it is not compared with anything.
    const char* what;
    std::string text;
    // A fragment that the parser's error must contain. Most are short, so the wording around them
    // can change without breaking the test.
    const char* fault;
};
// Several cases sit just past a limit or differ in how they fail. The huge text is kMaxBytes of
// blanks plus 13 bytes of tags. A skip count of -1 is a number but out of range, while 99999999999
// does not fit an int and so is reported as no whole number. The weight 2000000000 does fit a
// 32-bit int and is stopped by the range check. In the UTF-8 cases, C3 lacks its continuation
// byte, and C0 AF is a two-byte form of the slash, which must be encoded in one.
std::vector<Hostile> HostileDocuments() {
    return {
        {"huge", "<Root>" + std::string(AdSettingsDocument::kMaxBytes, ' ') + "</Root>", "larger than"},
        {"deep nesting", Nested(5000), "nest deeper"},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><Root><ApplicationBrandName Value=\"&b;\"/></Root>",
         "document type"},
        {"truncated", "<Root><Advertisement Name=\"GameComplete\"><SkipCount>1</Skip", "malformed XML"},
        {"no root", "   ", "malformed XML"},
        {"invalid UTF-8", "<Root><ApplicationBrandName Value=\"\xC3\x28\"/></Root>", "UTF-8"},
        {"overlong UTF-8", "<Root><ApplicationBrandName Value=\"\xC0\xAF\"/></Root>", "UTF-8"},
        {"word for a skip count", Ad("<SkipCount>three</SkipCount>"), "SkipCount is not a whole number"},
        {"fraction for a skip count", Ad("<SkipCount>1.5</SkipCount>"), "not a whole number"},
        {"empty skip count", Ad("<SkipCount></SkipCount>"), "not a whole number"},
        {"negative skip count", Ad("<SkipCount>-1</SkipCount>"), "out of range"},
        {"skip count beyond int", Ad("<SkipCount>99999999999</SkipCount>"), "not a whole number"},
        {"elements for a skip count", Ad("<SkipCount><n>1</n></SkipCount>"), "holds elements"},
        {"word for a weight", Ad("<AdvertisementType Name=\"Admob\"><Percentage>half</Percentage></AdvertisementType>"), "Percentage"},
        {"weight too large", Ad("<AdvertisementType Name=\"Admob\"><Percentage>2000000000</Percentage></AdvertisementType>"), "out of range"},
        {"word for the delay", "<Root><AdShowDelay Value=\"soon\"/></Root>", "AdShowDelay is not a decimal"},
        {"infinite delay", "<Root><AdShowDelay Value=\"inf\"/></Root>", "AdShowDelay"},
        {"word for a version", "<Root><UpdateVersionDialogue><LiveVersion Value=\"new\"/></UpdateVersionDialogue></Root>", "LiveVersion"},
        {"http icon", "<Root><AdvertisementIcons><Icons><I><Icon Value=\"http://x.org/a.png\"/><PlayStoreURL Value=\"https://s.org/\"/></I></Icons></AdvertisementIcons></Root>",
         "not an https address"},
        {"javascript store page", "<Root><AdvertisementIcons><Icons><I><Icon Value=\"https://x.org/a.png\"/><PlayStoreURL Value=\"javascript:alert(1)\"/></I></Icons></AdvertisementIcons></Root>",
         "not an https address"},
        {"http privacy page", "<Root><PrivacyDialogue><Text>t</Text><PrivacyURL>http://x.org/p</PrivacyURL></PrivacyDialogue></Root>", "PrivacyURL"},
        {"icon without its picture", "<Root><AdvertisementIcons><Icons><I><PlayStoreURL Value=\"https://s.org/\"/></I></Icons></AdvertisementIcons></Root>", "lacks"},
        {"too many events", [] {
             // Built by a lambda called on the spot, as the text needs a loop inside the
             // initializer list.
             std::string s = "<Root>";
             // 65 events is one more than the limit of 64. Each is valid by itself, so the count
             // alone causes the refusal.
             for (int i = 0; i < 65; ++i) s += "<Advertisement Name=\"GameFail\"/>";
             return s + "</Root>";
         }(), "more than 64 events"},
    };
}

// Uses EXPECT rather than ASSERT so that one failing case does not hide the ones after it.
// Checking the fault text as well makes sure a document is refused for the intended reason and not
// for some other slip in it.
TEST(AdSettingsDocument, HostileDocumentsAreRefusedWhole) {
    for (const Hostile& h : HostileDocuments()) {
        const auto parsed = AdSettingsDocument::Parse(h.text);
        EXPECT_FALSE(parsed) << h.what;
        EXPECT_NE(parsed.error.find(h.fault), std::string::npos) << h.what << ": " << parsed.error;
    }
}

TEST(AdSettingsDocument, AFaultNeverQuotesAnIdentifier) {
    // The control character 01 is not allowed in XML 1.0, so the document is refused at a spot
    // right inside the identifier's value, where quoting the surrounding text would put the value
    // into the error.
    const std::string doc =
        "<Root><AdvertisementIDs><AdvertisementID Name=\"Admob\"><AdvertisementIDName Name=\"AdmobAppID\"><Value>secret-"
        "\x01-value</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs></Root>";
    const auto parsed = AdSettingsDocument::Parse(doc);
    ASSERT_FALSE(parsed);
    // Equal to npos means that the word does not occur anywhere in the message.
    EXPECT_EQ(parsed.error.find("secret"), std::string::npos) << parsed.error;
}

// Brand names are compared with letter case, unlike event and network names. The lower-case entry
// comes first and must be passed over; of the two exact matches the later one supplies the links.
// Links are found inside a Links element, and the identifier directly under the brand.
TEST(AdSettingsDocument, BrandDocumentPicksTheLastExactMatch) {
    const std::string doc = R"(<X><Brands>
        <Brand Name="northwind"><MoreAppURL_Android Value="https://wrong.example.org/"/></Brand>
        <Brand Name="Northwind"><Links><MoreAppURL_Android Value="https://first.example.org/"/></Links></Brand>
        <Brand Name="Northwind"><Links><MoreAppURL_Android Value="https://more.example.org/"/><FB_URL Value="https://fb.example.org/"/></Links>
          <AppLovinAppID Value="lovin-1"/></Brand>
      </Brands></X>)";
    const auto brand = AdSettingsDocument::ParseBrand(doc, "Northwind");
    ASSERT_TRUE(brand) << brand.error;
    EXPECT_EQ(brand.value->BrandName, "Northwind");
    EXPECT_EQ(brand.value->MoreAppURL_Android, "https://more.example.org/");
    EXPECT_EQ(brand.value->FB_URL, "https://fb.example.org/");
    // A link the brand does not give reads as an empty string and is no error.
    EXPECT_EQ(brand.value->Twitter_URL, "");
    EXPECT_EQ(brand.value->AppLovinAppID, "lovin-1");

    // A brand that is not listed gives no value and an empty error, which lets a caller tell it
    // apart from a faulty document, where the error is filled.
    const auto missing = AdSettingsDocument::ParseBrand(doc, "Nobody");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error.empty());
    // The raw string needs the X delimiter: the text itself contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    const auto hostile = AdSettingsDocument::ParseBrand(R"X(<Brands><Brand Name="B"><FB_URL Value="javascript:x()"/></Brand></Brands>)X", "B");
    EXPECT_FALSE(hostile);
    EXPECT_NE(hostile.error.find("FB_URL"), std::string::npos);
}

// The accepted text mixes sequences of one, two, three and four bytes, so every length UTF-8
// allows is covered.
TEST(AdSettingsDocument, Utf8Check) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x8C"));
    // In order: a byte that never occurs in UTF-8, a three-byte sequence cut after two, an encoded
    // surrogate (U+D800), an embedded NUL, and U+110000, one past the last code point. NUL is
    // valid UTF-8 by the standard, yet this check refuses it. Its string is given the length 3, as
    // the constructor would otherwise stop after "a" and test a harmless text.
    for (const std::string& bad : {std::string("\xFF"), std::string("\xE2\x82"), std::string("\xED\xA0\x80"), std::string("a\0b", 3),
                                  std::string("\xF4\x90\x80\x80")}) {
        EXPECT_FALSE(IsValidUtf8(bad));
    }
}

}  // namespace
}  // namespace busline::test
