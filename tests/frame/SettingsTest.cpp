/*
 * Checks how the gameplay and application settings are read from their JSON assets: defaults
 * without a file, authored values from a valid one, and a logged error plus defaults for a broken
 * one. The getters take no engine argument and answer for the current engine. A test therefore
 * writes its file into a scratch folder first, then starts an engine on that folder, and only then
 * calls a getter. Tests that skip this step run on the shipped assets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/VELMGameplaySettings.h"
#include "frame/VELMSettings.h"

namespace busline::test {
namespace {

class SettingsTest : public FrameTest {
protected:
    ScratchFolder assets;
    // The file is written before the engine is replaced, because an engine keeps the settings it
    // has read and would not notice a later change.
    void WithGameplaySettings(const std::string& json) {
        assets.Write("settings/GameplaySettings.json", json);
        UseAssets(assets.path());
    }
};

TEST_F(SettingsTest, WithoutTheAssetEveryGetterGivesTheDefaults) {
    // Nothing has been written to the scratch folder, so the settings file is absent.
    UseAssets(assets.path());
    EXPECT_TRUE(VELMGameplaySettings::getProducts().empty());
    EXPECT_EQ(VELMGameplaySettings::getvSyncType(), 0);
    EXPECT_EQ(VELMGameplaySettings::getTargetFrameRate(), 60);
    EXPECT_EQ(VELMGameplaySettings::getTotalNoOfLevels(), 10);
    EXPECT_EQ(VELMGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 0);
    EXPECT_FALSE(VELMGameplaySettings::getAlwaysShowDailyRewardOnStart());
    EXPECT_FALSE(VELMGameplaySettings::getDailyRewardsAllowed());
    EXPECT_EQ(VELMGameplaySettings::getHoursToCheckBeforeNextReward(), 24.0f);
    EXPECT_EQ(VELMGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
    EXPECT_EQ(ErrorCount(), 0) << "a missing asset is not an error";
}

TEST_F(SettingsTest, AnAuthoredAssetIsReadAndKeptByItsEngine) {
    WithGameplaySettings(R"({"vSync": 1, "TargetFrameRate": 30, "TotalLevels": 4, "DailyRewards": true,
                             "HoursToCheckBeforeNextReward": 12.5, "MAIN_MENU_NAME": "Menu",
                             "ButtonsTypeInLevelSelection": 5, "ButtonsTypeInLevelSelectionIndex": 2})");
    EXPECT_EQ(VELMGameplaySettings::getvSyncType(), 1);
    EXPECT_EQ(VELMGameplaySettings::getTargetFrameRate(), 30);
    EXPECT_EQ(VELMGameplaySettings::getTotalNoOfLevels(), 4);
    EXPECT_TRUE(VELMGameplaySettings::getDailyRewardsAllowed());
    EXPECT_EQ(VELMGameplaySettings::getHoursToCheckBeforeNextReward(), 12.5f);
    EXPECT_EQ(VELMGameplaySettings::getMAIN_MENU_NAME(), "Menu");
    EXPECT_EQ(VELMGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 2);
    // The value 5 in the file maps to CustomIndex, and the separate index field says which style
    // is meant. It is also the last accepted style, since 6 is rejected in the table below.
    EXPECT_EQ(VELMGameplaySettings::Instance().ButtonsTypeInLevelSelection, SelectionScreenButtonsType::CustomIndex);

    // The next engine reads its own assets, not the previous engine's copy.
    ScratchFolder empty;
    // The scratch folder is empty, so the 60 below is the default and not the 30 read by the
    // engine before.
    UseAssets(empty.path());
    EXPECT_EQ(VELMGameplaySettings::getTargetFrameRate(), 60);
}

// Malformed text has no fields to point at, so for those rows the path member holds the words
// "malformed JSON" instead.
struct BrokenCase {
    const char* what;
    const char* json;
    const char* path;  // the JSON path the error must name
};

TEST_F(SettingsTest, ABrokenAssetIsReportedWithFileAndPathAndTheDefaultsAreUsed) {
    // 1e999 is too large for a double, so parsing itself fails. 1e300 fits a double but not a
    // float, whose limit is about 3.4e38, so it fails at its field and can be named by path. A
    // product's id must equal its position in the array: the entry at index 1 carries 2 and is
    // refused. An unknown field is an error as well, which is how a different letter case in
    // TargetFramerate is caught.
    const std::vector<BrokenCase> cases = {
        {"malformed", R"({"TargetFrameRate": 30,)", "malformed JSON"},
        {"number beyond a double", R"({"HoursToCheckBeforeNextReward": 1e999})", "malformed JSON"},
        {"number beyond a float", R"({"HoursToCheckBeforeNextReward": 1e300})", "/HoursToCheckBeforeNextReward"},
        {"wrong type", R"({"Products": [{"ProductId": 0}, {"ProductId": 1, "Consumeable": "yes"}]})", "/Products/1/Consumeable"},
        {"misspelt field", R"({"TargetFramerate": 30})", "/TargetFramerate"},
        {"vSync out of range", R"({"vSync": 7, "TargetFrameRate": 30})", "/vSync"},
        {"button style out of range", R"({"ButtonsTypeInLevelSelection": 6})", "/ButtonsTypeInLevelSelection"},
        {"negative level count", R"({"TotalLevels": -1})", "/TotalLevels"},
        {"product id off its position", R"({"Products": [{"ProductId": 0}, {"ProductId": 2}]})", "/Products/1/ProductId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WithGameplaySettings(c.json);
        // Three rows contain 30 and still expect 60: a single bad field makes the whole file count
        // for nothing, including its valid values.
        EXPECT_EQ(VELMGameplaySettings::getTargetFrameRate(), 60);
        // The same holds for products: a valid entry 0 is dropped when entry 1 is bad.
        EXPECT_TRUE(VELMGameplaySettings::getProducts().empty());
        // Two getters have already run, so one error means the failed read is remembered and not
        // repeated. Stopping here avoids searching a text that may be empty.
        ASSERT_EQ(ErrorCount(), 1) << Errors();
        const std::string error = Errors();
        EXPECT_NE(error.find("settings/GameplaySettings.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        // Reported once, not at every getter call.
        VELMGameplaySettings::getTotalNoOfLevels();
        EXPECT_EQ(ErrorCount(), 1);
    }
}

TEST_F(SettingsTest, ShippedGameplaySettingsAreUsable) {
    EXPECT_EQ(VELMGameplaySettings::getvSyncType(), 0);
    EXPECT_EQ(VELMGameplaySettings::getTargetFrameRate(), 60);
    EXPECT_EQ(VELMGameplaySettings::getTotalNoOfLevels(), 10);
    EXPECT_TRUE(VELMGameplaySettings::getDailyRewardsAllowed());
    EXPECT_EQ(VELMGameplaySettings::getHoursToCheckBeforeNextReward(), 24.0f);
    EXPECT_EQ(VELMGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
    const auto& products = VELMGameplaySettings::getProducts();
    // Guards the loop below, which would otherwise pass on an empty list.
    ASSERT_GE(products.size(), 2u);
    for (const ProductInfo& p : products) {
        SCOPED_TRACE(p.ProductName);
        EXPECT_FALSE(p.ProductName.empty());
        EXPECT_GT(p.AmmountToAddWhenPurchased, 0);
        EXPECT_TRUE(p.PurchaseWithCoins || p.PurchaseWithDiamonds) << "a product nobody can buy";
        // A price is required only for a currency the product can be bought with; the other one
        // may stay 0.
        if (p.PurchaseWithCoins) {
            EXPECT_GT(p.PriceInCoins, 0);
        }
        if (p.PurchaseWithDiamonds) {
            EXPECT_GT(p.PriceInDiamonds, 0);
        }
    }
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

// An identifier that was never configured reads as its own field name, so it is easy to spot
// wherever it is shown or sent. The delay and the brand have ordinary defaults instead.
TEST_F(SettingsTest, ApplicationSettingsDefaultToTheirFieldNames) {
    UseAssets(assets.path());
    EXPECT_EQ(VELMSettings::getANDROID_PACKAGE(), "ANDROID_PACKAGE");
    EXPECT_EQ(VELMSettings::getNAME(), "NAME");
    EXPECT_EQ(VELMSettings::getBUNDLE_VERSION(), "BUNDLE_VERSION");
    EXPECT_EQ(VELMSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID(), "AD_UNIT_ID_INTERSTETIAL_ANDROID");
    EXPECT_EQ(VELMSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS(), "VUNGLE_PLACEMENT_REFERENCE_ID_IOS");
    EXPECT_EQ(VELMSettings::getIOS_APP_ID(), "IOS_APP_ID");
    EXPECT_EQ(VELMSettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_TRUE(VELMSettings::getBrand().BrandName.empty());
}

// No scratch folder is used, so this reads the shipped file and has to be updated together with
// the name, package or version in it.
TEST_F(SettingsTest, ShippedApplicationSettingsCarryOurIdentity) {
    EXPECT_EQ(VELMSettings::getANDROID_PACKAGE(), "com.busline.game");
    EXPECT_EQ(VELMSettings::getNAME(), "busline");
    EXPECT_EQ(VELMSettings::getBUNDLE_VERSION(), "0.1.0");
    EXPECT_EQ(VELMSettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(SettingsTest, SettersReplaceValuesForTheRun) {
    UseAssets(assets.path());
    VELMSettings::SetAD_SHOW_DELAY(45.0f);
    VELMSettings::SetAD_UNIT_ID_ANDROID("replaced-by-document");
    ApplicationBrand brand;
    brand.BrandName = "Northbound";
    brand.FB_URL = "https://example.com/northbound";
    // The brand is replaced as a whole, so fields left unset in the new one do not keep their
    // previous content.
    VELMSettings::SetApplicationBrand(brand);
    EXPECT_EQ(VELMSettings::getAD_SHOW_DELAY(), 45.0f);
    EXPECT_EQ(VELMSettings::getAD_UNIT_ID_ANDROID(), "replaced-by-document");
    EXPECT_EQ(VELMSettings::getBrand().FB_URL, "https://example.com/northbound");
}

// Parser messages commonly quote the text where they stopped, and type errors often quote the
// value, so passing either on would put an identifier into the log. The error must still name the
// file and the place.
TEST_F(SettingsTest, ABrokenApplicationSettingsFileNeverLogsAnIdentifier) {
    const std::vector<BrokenCase> cases = {
        {"unquoted identifier", R"({"NAME": "busline", "AD_UNIT_ID_ANDROID": ca-pub-31415926535})", "malformed JSON"},
        {"identifier as a number", R"({"AD_UNIT_ID_ANDROID": 31415926535})", "/AD_UNIT_ID_ANDROID"},
        {"delay beyond a double", R"({"AD_SHOW_DELAY": 1e999})", "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The space is part of the asset's file name.
        assets.Write("settings/VELM Ids.json", c.json);
        UseAssets(assets.path());
        EXPECT_EQ(VELMSettings::getAD_UNIT_ID_ANDROID(), "AD_UNIT_ID_ANDROID") << "the defaults are used";
        const std::string error = Errors();
        EXPECT_NE(error.find("VELM Ids.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        // Both identifier rows contain the same run of digits, so one search covers the unquoted
        // text and the plain number.
        EXPECT_EQ(error.find("31415926535"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace busline::test
