/*
 * Tests PNG decoding and the icon ad that shows downloaded pictures. The ad tests put pictures on
 * a LoopbackServer, hand the advertisement handler a settings document that lists them, and show
 * the ad; frames are then stepped until the log or shownIndex tells that a picture has been dealt
 * with. One server serves the whole suite, while each test has its own engine pointed at it.
 * Pictures cached in the data folder link one launch to the next.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "LoopbackServer.h"
#include "ads/AdvertisementHandler.h"
#include "ads/IconAdHandler.h"
#include "ads/IconPictureCache.h"
#include "core/GameObject.h"
#include "content/PngEncoder.h"
#include "image/PngDecoder.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/UiNavigation.h"

namespace busline::test {
namespace {

// Makes PNG bytes from pixels given top row first. The bytes climb in steps of seven and wrap at
// 256, so byte 40 holds 280 - 256 = 24; blue and alpha keep that pattern in the top row too.
std::string Png(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    // The top row is red, so the bottom-first order shows.
    for (int x = 0; x < w; ++x) {
        rgba[static_cast<std::size_t>(x * 4)] = 255;
        rgba[static_cast<std::size_t>(x * 4 + 1)] = 0;
    }
    const auto bytes = PngEncoder::Encode(w, h, rgba);
    return std::string(bytes.begin(), bytes.end());
}

TEST(PngDecoder, DecodesBottomRowFirstAndRefusesBrokenOrHugePictures) {
    std::string error;
    const auto image = PngDecoder::Decode(Png(8, 4), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 4);
    // In bottom-first order three rows of 8 pixels at 4 bytes come before the top row, so it
    // starts at byte 96. Without the flip, bytes 96 and 97 would hold the pattern values 160 and
    // 167 instead of 255 and 0.
    const std::size_t topRow = static_cast<std::size_t>(3 * 8 * 4);
    EXPECT_EQ(image->rgba[topRow], 255);
    EXPECT_EQ(image->rgba[topRow + 1], 0);

    std::string truncated = Png(8, 4);
    truncated.resize(truncated.size() / 2);
    for (const std::string& bad : {std::string("not a picture"), truncated, std::string()}) {
        EXPECT_FALSE(PngDecoder::Decode(bad, error));
        EXPECT_FALSE(error.empty());
    }
    // A header that claims a vast picture is refused before any pixels.
    std::string vast = Png(4, 4);
    const std::uint8_t side[4] = {0x00, 0x01, 0x00, 0x00};  // 65536
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, which puts
    // the big-endian width at byte 16 and the height at byte 20. At 65536 a side, the RGBA pixels
    // would take 16 GiB.
    vast.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    vast.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    EXPECT_FALSE(PngDecoder::Decode(vast, error));
}

class IconAdTest : public AdsTest {
protected:
    // Files written by one test stay on the server for the next, so each test uses picture names
    // of its own.
    static void SetUpTestSuite() { server = new LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // The base constructor has already built an engine, and the override goes to that one. A test
    // that calls Restart has to set it again.
    IconAdTest() {
        AdServerSettings s;
        s.ServerAddress = server->url();
        s.CaFile = server->certFile();
        AdServerSettings::Override(e(), s);
    }
    void UseIcons(const std::vector<std::string>& pictures) {
        std::string icons;
        for (const std::string& p : pictures) {
            icons += "<I><Icon Value=\"" + server->url() + p + "\"/><PlayStoreURL Value=\"https://store.example.org/" + p + "\"/></I>";
        }
        // The address is joined to the path without a separator, so url() has to end in a slash.
        // IconAd is the sole type listed for GameComplete, so no other type competes for that
        // event. A failed assertion here leaves this helper, not the calling test.
        ASSERT_TRUE(AdvertisementHandler::GetInstance().ReadFileFromXMLData(
            "<R><AdvertisementIcons><DelayPerAd Value=\"2\"/><Icons>" + icons +
                "</Icons></AdvertisementIcons><Advertisement Name=\"GameComplete\"><AdvertisementType Name=\"IconAd\"><Percentage>100</Percentage>"
                "</AdvertisementType></Advertisement></R>",
            "test"));
    }
    // Null once the ad is closed. Picture and Handler dereference it unchecked, so call them only
    // while the ad is up.
    GameObject* Interstitial() { return e().world().Find("IconAdInterstitial"); }
    Image& Picture() { return *Interstitial()->transform().Find("Card/Picture")->gameObject().GetComponent<Image>(); }
    IconAdHandler& Handler() { return *Interstitial()->GetComponent<IconAdHandler>(); }

    static LoopbackServer* server;
};
LoopbackServer* IconAdTest::server = nullptr;

TEST_F(IconAdTest, AGameCompleteListingTheIconShowsItsPictureWithAClose) {
    server->Write("icons/a.png", Png(64, 32));
    UseIcons({"icons/a.png"});
    AdInitializer::ShowGameCompleteScreenAdd();
    ASSERT_TRUE(Interstitial());
    ASSERT_TRUE(StepUntil([&] { return Logged("Done Icon From URL " + server->url() + "icons/a.png"); })) << LogText();
    const Sprite* sprite = Picture().sprite.get();
    ASSERT_TRUE(sprite && sprite->picture);
    EXPECT_EQ(sprite->picture->width, 64);
    EXPECT_FLOAT_EQ(Picture().color.a, 1.0f);
    EXPECT_EQ(Picture().gameObject().GetComponent<RectTransform>()->sizeDelta, Vec2(64.0f, 32.0f)) << "shown at its own size";
    EXPECT_TRUE(std::filesystem::exists(IconPictureCache::CachePath(e(), server->url() + "icons/a.png")));

    std::vector<std::string> opened;
    ExternalLinkOpener(opened);
    // The picture is itself a button. Pressing it opens the PlayStoreURL of its icon and leaves
    // the ad open, which the closing steps below rely on.
    Picture().gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.org/icons/a.png"});

    // Keys and pad: the focus starts on the close button, so Enter closes
    // and never opens the store page.
    Step();
    const FocusScope* top = UiNavigation::Of(e()).top();
    ASSERT_TRUE(top && top->focused());
    EXPECT_EQ(top->focused()->gameObject().name(), "Close");
    // Held for one frame and released before the next, which makes a single press.
    InputAxes::Of(e()).SetButton("Submit", true);
    Step();
    InputAxes::Of(e()).SetButton("Submit", false);
    Step();
    EXPECT_FALSE(Interstitial());
    // Still the one link from the press on the picture, so Enter did not reach the picture's
    // button.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(IconAdTest, IconsTakeTurnsAndABadPictureIsSkipped) {
    server->Write("icons/b.png", Png(16, 16));
    server->Write("icons/broken.png", "not a picture at all");
    UseIcons({"icons/b.png", "icons/broken.png"});
    AdInitializer::ShowIconAd();
    ASSERT_TRUE(StepUntil([&] { return Handler().shownIndex() == 0; }));
    // The server delivers this file without trouble, but it does not decode. The log line shows
    // that its turn came, since the shown index does not move.
    ASSERT_TRUE(StepUntil([&] { return Logged("icon picture " + server->url() + "icons/broken.png not shown"); }));
    EXPECT_EQ(Handler().shownIndex(), 0) << "the last good picture stays up";
    // A bad picture must not be cached, or a later launch could pick up the broken file without
    // asking the server again.
    EXPECT_FALSE(std::filesystem::exists(IconPictureCache::CachePath(e(), server->url() + "icons/broken.png")));
}

TEST_F(IconAdTest, TheCachedPictureIsUsedWithoutAskingTheServer) {
    server->Write("icons/c.png", Png(8, 8));
    UseIcons({"icons/c.png"});
    AdInitializer::ShowIconAd();
    ASSERT_TRUE(StepUntil([&] { return Handler().shownIndex() == 0; }));
    // With the file gone from the server and the engine rebuilt, the data folder is the one place
    // left that has the picture.
    server->Remove("icons/c.png");
    Restart();
    AdServerSettings::Override(e(), server->url(), server->certFile());
    UseIcons({"icons/c.png"});
    AdInitializer::ShowIconAd();
    // One frame and no waiting, unlike the first launch, which had to step until the download was
    // done.
    Step();
    EXPECT_EQ(Handler().shownIndex(), 0) << "from the data folder's cache at once";
}

}  // namespace
}  // namespace busline::test
