/*
 * Holds the application's brand, its identifiers and the ad delay in one object for the engine,
 * loaded on first use and reached through static accessors. Getters and setters alike go through
 * Instance, so the first of them to run triggers the load. LoadOrDefaults answers a LoadError with
 * default values and a log line from which the quoted file text has been cut. Setters change the
 * object in memory and do not save it.
 */
#include "frame/VELMSettings.h"

#include <optional>

#include "core/Engine.h"
#include "frame/EngineLocal.h"

namespace busline {
namespace {

// A JSON syntax error quotes the text it stopped at, which may be an
// identifier; keep the position, drop the quote.
std::string WithoutQuotedText(std::string message) {
    // The text has to match the parser's wording exactly, since a message without it is returned
    // unchanged. As an example, "error at 12; last read: 'ab'; expected value" becomes "error at
    // 12; expected value".
    const std::string marker = "; last read: ";
    const auto at = message.find(marker);
    if (at == std::string::npos) return message;
    // The search begins behind the marker, so the position found lies after the start of the cut
    // and the length next - at cannot wrap around.
    const auto next = message.find("; expected", at + marker.size());
    // When no expected part follows, everything from the marker to the end goes, because the quote
    // then runs to the end of the message.
    message.erase(at, next == std::string::npos ? std::string::npos : next - at);
    return message;
}

}  // namespace

VELMSettings& VELMSettings::Instance() {
    Engine& engine = Engine::Current();
    auto& slot = EngineLocal<std::optional<VELMSettings>>::Of(engine);
    // Defaults returned after a failed load fill the slot too, so the load is not tried again and
    // values set later are not overwritten by it.
    if (!slot) slot = LoadOrDefaults(engine);
    return *slot;
}

VELMSettings VELMSettings::LoadOrDefaults(Engine& engine) {
    try {
        // The loaded object is not used again, so its many strings are moved out instead of
        // copied. Only LoadError is handled below; other exceptions pass on to whoever called
        // Instance.
        return std::move(*engine.assets().LoadSettings<VELMSettings>(kAssetName));
    } catch (const LoadError& e) {
        // The message goes through WithoutQuotedText before it reaches the log, so the position of
        // a syntax error is kept while the text read there is not.
        engine.log().Error("application settings unusable, running with the defaults: " + WithoutQuotedText(e.what()));
        return {};
    }
}

// Returns a copy: changing it does not affect the settings until it is handed back through
// SetApplicationBrand.
ApplicationBrand VELMSettings::getBrand() { return Instance().Brand; }
// The parameter is the setter's own object, so it can be moved into place; the string setters
// below work the same way.
void VELMSettings::SetApplicationBrand(ApplicationBrand brand) { Instance().Brand = std::move(brand); }

// The string getters return copies, so a value a caller holds stays valid and unchanged when a
// setter runs later.
std::string VELMSettings::getANDROID_PACKAGE() { return Instance().ANDROID_PACKAGE; }
// If this is the first access, the settings are loaded first and then this one field is replaced;
// the other fields keep their loaded values.
void VELMSettings::SetANDROID_PACKAGE(std::string value) { Instance().ANDROID_PACKAGE = std::move(value); }
std::string VELMSettings::getNAME() { return Instance().NAME; }
void VELMSettings::SetNAME(std::string value) { Instance().NAME = std::move(value); }
std::string VELMSettings::getBUNDLE_VERSION() { return Instance().BUNDLE_VERSION; }
void VELMSettings::SetBUNDLE_VERSION(std::string value) { Instance().BUNDLE_VERSION = std::move(value); }
// Android and iOS values are separate fields. The accessors do not look at the running platform,
// so the caller has to pick the matching one.
std::string VELMSettings::getFLURRY_API_ANDROID() { return Instance().FLURRY_API_ANDROID; }
void VELMSettings::SetFLURRY_API_ANDROID(std::string value) { Instance().FLURRY_API_ANDROID = std::move(value); }
std::string VELMSettings::getFLURRY_API_IOS() { return Instance().FLURRY_API_IOS; }
void VELMSettings::SetFLURRY_API_IOS(std::string value) { Instance().FLURRY_API_IOS = std::move(value); }
float VELMSettings::getAD_SHOW_DELAY() { return Instance().AD_SHOW_DELAY; }
// Stored as given, in seconds, without a clamp.
void VELMSettings::SetAD_SHOW_DELAY(float seconds) { Instance().AD_SHOW_DELAY = seconds; }
std::string VELMSettings::getVIREO_GAME_ID_ANDROID() { return Instance().VIREO_GAME_ID_ANDROID; }
void VELMSettings::SetVIREO_GAME_ID_ANDROID(std::string value) { Instance().VIREO_GAME_ID_ANDROID = std::move(value); }
// The game id and the project id are independent fields: setting one leaves the other as it was,
// so a switch to another project has to set both for the platform.
std::string VELMSettings::getVIREO_PROJECT_ID_ANDROID() { return Instance().VIREO_PROJECT_ID_ANDROID; }
void VELMSettings::SetVIREO_PROJECT_ID_ANDROID(std::string value) { Instance().VIREO_PROJECT_ID_ANDROID = std::move(value); }
std::string VELMSettings::getVIREO_GAME_ID_IOS() { return Instance().VIREO_GAME_ID_IOS; }
void VELMSettings::SetVIREO_GAME_ID_IOS(std::string value) { Instance().VIREO_GAME_ID_IOS = std::move(value); }
std::string VELMSettings::getVIREO_PROJECT_ID_IOS() { return Instance().VIREO_PROJECT_ID_IOS; }
void VELMSettings::SetVIREO_PROJECT_ID_IOS(std::string value) { Instance().VIREO_PROJECT_ID_IOS = std::move(value); }
std::string VELMSettings::getAD_UNIT_ID_ANDROID() { return Instance().AD_UNIT_ID_ANDROID; }
void VELMSettings::SetAD_UNIT_ID_ANDROID(std::string value) { Instance().AD_UNIT_ID_ANDROID = std::move(value); }
// The member, both accessors and the name registered in Describe share this exact spelling, so a
// rename has to cover them all.
std::string VELMSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID() { return Instance().AD_UNIT_ID_INTERSTETIAL_ANDROID; }
void VELMSettings::SetAD_UNIT_ID_INTERSTETIAL_ANDROID(std::string value) { Instance().AD_UNIT_ID_INTERSTETIAL_ANDROID = std::move(value); }
std::string VELMSettings::getAD_UNIT_ID_IOS() { return Instance().AD_UNIT_ID_IOS; }
void VELMSettings::SetAD_UNIT_ID_IOS(std::string value) { Instance().AD_UNIT_ID_IOS = std::move(value); }
std::string VELMSettings::getAD_UNIT_ID_INTERSTETIAL_IOS() { return Instance().AD_UNIT_ID_INTERSTETIAL_IOS; }
void VELMSettings::SetAD_UNIT_ID_INTERSTETIAL_IOS(std::string value) { Instance().AD_UNIT_ID_INTERSTETIAL_IOS = std::move(value); }
std::string VELMSettings::getVUNGLE_APP_ID_ANDROID() { return Instance().VUNGLE_APP_ID_ANDROID; }
void VELMSettings::SetVUNGLE_APP_ID_ANDROID(std::string value) { Instance().VUNGLE_APP_ID_ANDROID = std::move(value); }
// Kept apart from the app id above; replacing one does not reset the other.
std::string VELMSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID() { return Instance().VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID; }
void VELMSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(std::string value) { Instance().VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID = std::move(value); }
std::string VELMSettings::getVUNGLE_APP_ID_IOS() { return Instance().VUNGLE_APP_ID_IOS; }
void VELMSettings::SetVUNGLE_APP_ID_IOS(std::string value) { Instance().VUNGLE_APP_ID_IOS = std::move(value); }
std::string VELMSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS() { return Instance().VUNGLE_PLACEMENT_REFERENCE_ID_IOS; }
void VELMSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_IOS(std::string value) { Instance().VUNGLE_PLACEMENT_REFERENCE_ID_IOS = std::move(value); }
std::string VELMSettings::getADCOLONY_APP_ID_ANDROID() { return Instance().ADCOLONY_APP_ID_ANDROID; }
void VELMSettings::SetADCOLONY_APP_ID_ANDROID(std::string value) { Instance().ADCOLONY_APP_ID_ANDROID = std::move(value); }
std::string VELMSettings::getADCOLONY_APP_ID_IOS() { return Instance().ADCOLONY_APP_ID_IOS; }
void VELMSettings::SetADCOLONY_APP_ID_IOS(std::string value) { Instance().ADCOLONY_APP_ID_IOS = std::move(value); }
// The zone id likewise has its own field for each platform and does not follow changes to the app
// id.
std::string VELMSettings::getADCOLONY_APP_ZONE_ID_ANDROID() { return Instance().ADCOLONY_APP_ZONE_ID_ANDROID; }
void VELMSettings::SetADCOLONY_APP_ZONE_ID_ANDROID(std::string value) { Instance().ADCOLONY_APP_ZONE_ID_ANDROID = std::move(value); }
std::string VELMSettings::getADCOLONY_APP_ZONE_ID_IOS() { return Instance().ADCOLONY_APP_ZONE_ID_IOS; }
void VELMSettings::SetADCOLONY_APP_ZONE_ID_IOS(std::string value) { Instance().ADCOLONY_APP_ZONE_ID_IOS = std::move(value); }
// Has no Android twin in this record; the Android package name is held in ANDROID_PACKAGE.
std::string VELMSettings::getIOS_APP_ID() { return Instance().IOS_APP_ID; }
void VELMSettings::SetIOS_APP_ID(std::string value) { Instance().IOS_APP_ID = std::move(value); }
// In this pair the iOS accessors come before the Android ones, the reverse of the groups above.
std::string VELMSettings::getGOOGLE_ANALYTICS_TRACKER_ID_IOS() { return Instance().GOOGLE_ANALYTICS_TRACKER_ID_IOS; }
void VELMSettings::SetGOOGLE_ANALYTICS_TRACKER_ID_IOS(std::string value) { Instance().GOOGLE_ANALYTICS_TRACKER_ID_IOS = std::move(value); }
std::string VELMSettings::getGOOGLE_ANALYTICS_TRACKER_ID_ANDROID() { return Instance().GOOGLE_ANALYTICS_TRACKER_ID_ANDROID; }
void VELMSettings::SetGOOGLE_ANALYTICS_TRACKER_ID_ANDROID(std::string value) { Instance().GOOGLE_ANALYTICS_TRACKER_ID_ANDROID = std::move(value); }

// Each string repeats its member's name. A new setting needs an entry here besides its member and
// accessors, or it is not part of the described record.
void VELMSettings::Describe(RecordBuilder<VELMSettings>& r) {
    r.Field("Brand", &VELMSettings::Brand)
        .Field("ANDROID_PACKAGE", &VELMSettings::ANDROID_PACKAGE)
        .Field("NAME", &VELMSettings::NAME)
        .Field("BUNDLE_VERSION", &VELMSettings::BUNDLE_VERSION)
        .Field("FLURRY_API_ANDROID", &VELMSettings::FLURRY_API_ANDROID)
        .Field("FLURRY_API_IOS", &VELMSettings::FLURRY_API_IOS)
        .Field("AD_SHOW_DELAY", &VELMSettings::AD_SHOW_DELAY)
        .Field("VIREO_GAME_ID_ANDROID", &VELMSettings::VIREO_GAME_ID_ANDROID)
        .Field("VIREO_PROJECT_ID_ANDROID", &VELMSettings::VIREO_PROJECT_ID_ANDROID)
        .Field("VIREO_GAME_ID_IOS", &VELMSettings::VIREO_GAME_ID_IOS)
        .Field("VIREO_PROJECT_ID_IOS", &VELMSettings::VIREO_PROJECT_ID_IOS)
        .Field("AD_UNIT_ID_ANDROID", &VELMSettings::AD_UNIT_ID_ANDROID)
        .Field("AD_UNIT_ID_INTERSTETIAL_ANDROID", &VELMSettings::AD_UNIT_ID_INTERSTETIAL_ANDROID)
        .Field("AD_UNIT_ID_IOS", &VELMSettings::AD_UNIT_ID_IOS)
        .Field("AD_UNIT_ID_INTERSTETIAL_IOS", &VELMSettings::AD_UNIT_ID_INTERSTETIAL_IOS)
        .Field("VUNGLE_APP_ID_ANDROID", &VELMSettings::VUNGLE_APP_ID_ANDROID)
        .Field("VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID", &VELMSettings::VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID)
        .Field("VUNGLE_APP_ID_IOS", &VELMSettings::VUNGLE_APP_ID_IOS)
        .Field("VUNGLE_PLACEMENT_REFERENCE_ID_IOS", &VELMSettings::VUNGLE_PLACEMENT_REFERENCE_ID_IOS)
        .Field("ADCOLONY_APP_ID_ANDROID", &VELMSettings::ADCOLONY_APP_ID_ANDROID)
        .Field("ADCOLONY_APP_ID_IOS", &VELMSettings::ADCOLONY_APP_ID_IOS)
        .Field("ADCOLONY_APP_ZONE_ID_ANDROID", &VELMSettings::ADCOLONY_APP_ZONE_ID_ANDROID)
        .Field("ADCOLONY_APP_ZONE_ID_IOS", &VELMSettings::ADCOLONY_APP_ZONE_ID_IOS)
        .Field("IOS_APP_ID", &VELMSettings::IOS_APP_ID)
        .Field("GOOGLE_ANALYTICS_TRACKER_ID_IOS", &VELMSettings::GOOGLE_ANALYTICS_TRACKER_ID_IOS)
        .Field("GOOGLE_ANALYTICS_TRACKER_ID_ANDROID", &VELMSettings::GOOGLE_ANALYTICS_TRACKER_ID_ANDROID);
}

}  // namespace busline
