/*
 * Tests where advertisement settings come from at start and how the local copy in the data folder
 * is kept. Each test prepares an assets folder, and at times a stored copy, restarts the engine so
 * that loading begins afresh, and then checks the handler's events, the log and the stored file.
 * The local copy comes first, the packaged document next and the built-in text last. A document
 * that is refused leaves the settings in force untouched.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/AdSettingsDocument.h"
#include "ads/AdvertisementHandler.h"

namespace busline::test {
namespace {

// One event with one type, while the built-in text yields four events, so the event count tells
// which source was used.
const char* kPackaged = R"(<Packaged><Advertisement Name="GameFail"><AdvertisementType Name="Vungle"><Percentage>1</Percentage></AdvertisementType></Advertisement></Packaged>)";

class LoadingTest : public AdsTest {
protected:
    // Assets of our own: the package identifier, and maybe a packaged document.
    void UseAssets(bool withPackaged) {
        // The files must be in place before Restart points an engine at them. The package
        // identifier names both the packaged document and the local copy.
        assets.Write("settings/VELM Ids.json", R"({"ANDROID_PACKAGE": "com.busline.game", "BUNDLE_VERSION": "1.0"})");
        if (withPackaged) assets.Write("VELMAds/ManualXML/com.busline.game.xml", kPackaged);
        Restart(assets.path());
    }
    ScratchDir assets;
};

TEST_F(LoadingTest, FirstStartCopiesThePackagedDocumentAndUsesIt) {
    UseAssets(true);
    AdvertisementHandler& h = AdvertisementHandler::GetInstance();
    ASSERT_EQ(h.AdEvents.size(), 1u);
    EXPECT_EQ(h.AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_EQ(ReadFile(LocalCopy()), kPackaged);
    EXPECT_TRUE(Logged("No File Found At Persistance Storage... Trying To Save Assets File To Storage"));
    // The packaged document has no FailureStack, so the built-in one fills the gap.
    EXPECT_EQ(h.FailureStack, AdSettingsDocument::BuiltInFailureStack());
}

TEST_F(LoadingTest, FirstStartWithNeitherFileRunsEmptyAndTheNextStartUsesTheBuiltIn) {
    UseAssets(false);
    // This start only stores the built-in text and does not apply it. The events appear after the
    // restart below, when that text is read as an ordinary local copy.
    EXPECT_TRUE(AdvertisementHandler::GetInstance().AdEvents.empty());
    EXPECT_TRUE(Logged("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage"));
    EXPECT_EQ(ReadFile(LocalCopy()), AdSettingsDocument::BuiltIn());
    Restart(assets.path());
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 4u);
    EXPECT_TRUE(Logged("Read File Done"));
}

TEST_F(LoadingTest, ABrokenStoredCopyFallsBackToThePackagedOne) {
    UseAssets(true);
    // Broken in two ways: Root is never closed and SkipCount is not a number. It carries the local
    // copy's name, so the restart tries it before the packaged document.
    data.Write("com.busline.game.xml", "<Root><Advertisement Name=\"GameFail\"><SkipCount>x</SkipCount></Advertisement>");
    Restart(assets.path());
    AdvertisementHandler& h = AdvertisementHandler::GetInstance();
    ASSERT_EQ(h.AdEvents.size(), 1u);
    EXPECT_EQ(h.AdEvents[0].Advertisements[0].Type, AdvertisementType::Vungle);
    EXPECT_TRUE(Logged("stored advertisement settings"));
    EXPECT_EQ(ReadFile(LocalCopy()), kPackaged) << "the broken copy is replaced";
}

TEST_F(LoadingTest, APackageNameThatIsAPathIsNeverUsed) {
    assets.Write("settings/VELM Ids.json", R"({"ANDROID_PACKAGE": "../../escape"})");
    Restart(assets.path());
    AdvertisementHandler& h = AdvertisementHandler::GetInstance();
    // The identifier becomes part of a file name, so one with path separators is turned down. The
    // local path is then empty and no settings are loaded.
    EXPECT_TRUE(h.AdEvents.empty());
    EXPECT_TRUE(h.GetAdSettingsPersistanceSotorageLocalFilePath().empty());
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape.xml"));
    EXPECT_TRUE(Logged("is not a plain name"));
}

TEST_F(LoadingTest, TheLocalCopyIsReplacedWholeThroughATemporaryFile) {
    UseAssets(true);
    AdvertisementHandler& h = AdvertisementHandler::GetInstance();
    const std::string next = "<New><Advertisement Name=\"GamePause\"/></New>";
    ASSERT_TRUE(h.ReadFileFromXMLData(next, "test"));
    EXPECT_EQ(ReadFile(LocalCopy()), next);
    EXPECT_FALSE(std::filesystem::exists(LocalCopy().string() + ".partial"));
    // A refused document leaves both the settings and the copy alone.
    EXPECT_FALSE(h.ReadFileFromXMLData("<New><Advertisement Name=\"GameFail\"><SkipCount>-4</SkipCount></Advertisement></New>", "test"));
    // The negative SkipCount refuses the whole document, so GamePause from the accepted one stays
    // and GameFail never appears.
    EXPECT_EQ(h.AdEvents[0].DefinedName, AdvertisementEventType::GamePause);
    EXPECT_EQ(ReadFile(LocalCopy()), next);
}

}  // namespace
}  // namespace busline::test
