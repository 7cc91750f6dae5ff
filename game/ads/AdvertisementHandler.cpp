/*
 * Loads, refreshes and applies the advertisement settings. GetInstance builds the handler and runs
 * LoadOffline, so there are settings in place before a server is asked. Offline and online
 * documents meet in LoadAdsSettingsFromXMLDocument, which spreads the values over this object,
 * AdSharedValues and VELMSettings. An online refresh tries the package's document, then the
 * brand's default one, and a document that parses is also stored for the next start. Game events
 * are then answered from AdEvents.
 */
#include "ads/AdvertisementHandler.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "ads/AdServerSettings.h"
#include "ads/AdSharedValues.h"
#include "ads/AtomicFile.h"
#include "core/Engine.h"
#include "frame/EngineLocal.h"
#include "frame/VELMSettings.h"
#include "net/Downloader.h"

namespace busline {
namespace {

std::string FailureOrderText(const std::vector<AdvertisementType>& order) {
    std::string text;
    for (AdvertisementType t : order) text += (text.empty() ? "" : ", ") + std::string(NameOf(t));
    return text;
}

// Sets only the identifiers the document gives; one left out keeps the value VELMSettings already
// has.
void ApplyIdentifiers(const AdIdentifiers& ids) {
    if (ids.VireoGameId) VELMSettings::SetVIREO_GAME_ID_ANDROID(*ids.VireoGameId);
    if (ids.AdmobBannerUnit) VELMSettings::SetAD_UNIT_ID_ANDROID(*ids.AdmobBannerUnit);
    if (ids.AdmobInterstitialUnit) VELMSettings::SetAD_UNIT_ID_INTERSTETIAL_ANDROID(*ids.AdmobInterstitialUnit);
    if (ids.AdColonyAppId) VELMSettings::SetADCOLONY_APP_ID_ANDROID(*ids.AdColonyAppId);
    if (ids.AdColonyZoneId) VELMSettings::SetADCOLONY_APP_ZONE_ID_ANDROID(*ids.AdColonyZoneId);
    if (ids.VungleAppId) VELMSettings::SetVUNGLE_APP_ID_ANDROID(*ids.VungleAppId);
    if (ids.VunglePlacementId) VELMSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(*ids.VunglePlacementId);
    if (ids.AnalyticsKey) VELMSettings::SetFLURRY_API_ANDROID(*ids.AnalyticsKey);
}

// Shortens the six decimals of std::to_string for the log: 5.000000 becomes "5." and then "5",
// while 2.500000 becomes "2.5".
std::string Decimal(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

AdvertisementHandler::AdvertisementHandler(Engine& engine) : engine_(engine) {}

AdvertisementHandler& AdvertisementHandler::GetInstance() {
    Engine& engine = Engine::Current();
    // The instance sits in a per-engine slot that starts empty, so the offline load runs once, on
    // the first call. Download callbacks capture the handler's address, so it must stay in place
    // until they have run.
    auto& slot = EngineLocal<std::optional<AdvertisementHandler>>::Of(engine);
    if (!slot) {
        engine.log().Info("Creating Ads Handler Instance");
        slot.emplace(engine);
        slot->LoadOffline();
    }
    engine.log().Info("returning instance");
    return *slot;
}

std::string AdvertisementHandler::PackageName() const {
    const std::string package = VELMSettings::getANDROID_PACKAGE();
    // The identifier becomes part of file paths, so only letters, digits, dots, underscores and
    // hyphens pass, at most 128 of them and with no leading dot. "com.studio.bus" passes; "a/b"
    // fails because the slash would name another folder. Callers read the empty result as having
    // no settings file.
    const bool safe = !package.empty() && package.size() <= 128 && package.front() != '.' &&
                      std::all_of(package.begin(), package.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
    if (!safe) engine_.log().Error("package identifier \"" + package + "\" is not a plain name: no advertisement settings file is used");
    return safe ? package : std::string();
}

// Empty when the data folder or a usable package name is missing; ReplaceLocalXMLFileWithFileData
// takes that as a sign not to write.
std::string AdvertisementHandler::GetAdSettingsPersistanceSotorageLocalFilePath() const {
    const std::string package = PackageName();
    if (PersistanceStoragePath.empty() || package.empty()) return {};
    return PersistanceStoragePath + "/" + package + ".xml";
}

std::string AdvertisementHandler::GetAdSettingsAssetsFilePath() const {
    const std::string package = PackageName();
    if (package.empty()) return {};
    return engine_.config().assetsDir.string() + "/VELMAds/ManualXML/" + package + ".xml";
}

// Tries the stored copy, then the packaged one, then the built-in document, and ends by applying
// some settings, even if they are empty.
void AdvertisementHandler::LoadOffline() {
    Log& log = engine_.log();
    log.Info("Advertisement Handler Constructor");
    PersistanceStoragePath = engine_.config().dataDir.string();
    const std::string local = GetAdSettingsPersistanceSotorageLocalFilePath();
    std::optional<AdSettings> settings;
    std::string error;
    log.Info("Trying to Read Persistance Storage " + local);
    // A missing, oversized or refused stored copy leaves `settings` unset, which is what sends the
    // load on to the packaged file.
    if (auto text = AtomicFile::Read(local, AdSettingsDocument::kMaxBytes, error)) {
        if (auto parsed = AdSettingsDocument::Parse(*text)) {
            settings = std::move(parsed.value);
            log.Info("Read File Done");
        } else {
            log.Error("stored advertisement settings \"" + local + "\" refused: " + parsed.error);
        }
    }
    if (!settings) {
        log.Warning("No File Found At Persistance Storage... Trying To Save Assets File To Storage");
        const std::string packaged = GetAdSettingsAssetsFilePath();
        log.Info("Trying to Read " + packaged);
        if (auto text = AtomicFile::Read(packaged, AdSettingsDocument::kMaxBytes, error)) {
            if (auto parsed = AdSettingsDocument::Parse(*text)) {
                settings = std::move(parsed.value);
                // Once stored, this copy is read first at later starts, so a changed packaged file
                // is not looked at as long as the stored one still parses.
                ReplaceLocalXMLFileWithFileData(*text);
                log.Info("Read File Done");
            } else {
                log.Error("packaged advertisement settings \"" + packaged + "\" refused: " + parsed.error);
            }
        }
    }
    if (!settings) {
        // A first start without a packaged copy: this run has no events, the
        // next one reads the stored built-in document.
        log.Warning("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage");
        ReplaceLocalXMLFileWithFileData(AdSettingsDocument::BuiltIn());
        // Empty settings still go through the apply step below, which gives the handler the
        // built-in failure order and an empty event list.
        settings = AdSettings{};
    }
    log.Info("Offline File With Data is :( Still Working");
    LoadAdsSettingsFromXMLDocument(*settings);
    log.Info("Loading Of All Files Done");
}

// Runs for the offline load and again for each accepted download, so it has to work on top of
// earlier values. The brand name, events and failure order are replaced every time; optional
// blocks overwrite their targets only when present, and otherwise the values from the previous
// document remain.
void AdvertisementHandler::LoadAdsSettingsFromXMLDocument(const AdSettings& s) {
    Log& log = engine_.log();
    AdSharedValues& shared = AdSharedValues::Of(engine_);
    ApplicationBrandNameSTR = s.ApplicationBrandName;
    if (s.AdShowDelay) VELMSettings::SetAD_SHOW_DELAY(*s.AdShowDelay);
    if (s.hasIconBlock) {
        log.Info("Using Ads From XML");
        if (s.DelayPerIconAd) {
            shared.DelayPerIconAd = *s.DelayPerIconAd;
            log.Info("Delay " + Decimal(*s.DelayPerIconAd));
        }
        // An icon block may carry only a delay, in which case the current icon list is kept.
        if (s.Icons) {
            shared.Icons = *s.Icons;
            for (const IconAd& icon : shared.Icons) {
                log.Info("Icon " + icon.IconURL);
                log.Info("URL " + icon.PlayStoreURL);
            }
        }
    }
    // Replaces the whole list, so pointers obtained earlier from GetAdvertisementEventWithType are
    // no longer valid after this.
    AdEvents = s.AdEvents;
    for (const AdvertisementEvent& e : AdEvents) {
        log.Info("I Am Event Of Name " + e.RawName + " Skip Count " + std::to_string(e.SkipCount));
    }
    // A document without a failure order falls back to the built-in one, not to the order of the
    // document before it.
    if (!s.FailureStack.empty()) {
        log.Info("Reading Failure Stack From Online File");
        FailureStack = s.FailureStack;
    } else {
        FailureStack = AdSettingsDocument::BuiltInFailureStack();
    }
    log.Info("Trying To Read Ad Ids");
    if (!s.hasIdentifiers) {
        log.Info("Using Hard Coded Ads 0");
    } else {
        log.Info("Using Ads From XML");
        ApplyIdentifiers(s.Identifiers);
    }
    if (s.hasUpdateDialogue) log.Info("Using UpdateDialogue From XML");
    // The switch is raised together with the text and version it needs, so a presenter that sees
    // it set finds the values filled in. The other two notices follow the same pattern.
    if (s.Update) {
        log.Info("Setting Ad Initializer ");
        shared.UpdateDialogueSkipCount = s.Update->SkipCount;
        shared.UpdateDialogueText = s.Update->Text;
        shared.UpdateDialogueVersion = s.Update->Version;
        shared.ShouldShowUpdateDialogue = true;
    }
    if (s.Information) {
        log.Info("Using Information Dialogue From XML");
        shared.InformationDialogueText = s.Information->Text;
        shared.InformationDialogueHeading = s.Information->Heading;
        shared.InformationDialogueVersion = s.Information->Version;
        shared.ShouldShowInformationDialogue = true;
    }
    if (s.Privacy) {
        log.Info("Using Privacy Dialogue From XML");
        shared.PrivacyDialogueText = s.Privacy->Text;
        shared.PrivacyDialogueURL = s.Privacy->URL;
        shared.ShouldShowPrivacyDialogue = true;
    }
    // The slices are worked out on the handler's own copies, since `s` is const. Without this step
    // the random draw would have no ranges prepared here to match against.
    for (AdvertisementEvent& e : AdEvents) e.RefreshAdvertisementRandomRangeLimits();
    log.Info("Failure Stack Will Be " + FailureOrderText(FailureStack));
}

// Stores the text exactly as given, without parsing it, so callers pass only text that has been
// checked or the built-in document.
bool AdvertisementHandler::ReplaceLocalXMLFileWithFileData(const std::string& serverdata) {
    const std::string local = GetAdSettingsPersistanceSotorageLocalFilePath();
    if (local.empty()) {
        engine_.log().Warning("no data folder: the advertisement settings are not stored");
        return false;
    }
    engine_.log().Info("File write Start");
    std::string error;
    if (!AtomicFile::Replace(local, serverdata, error)) {
        engine_.log().Error("advertisement settings not stored: " + error);
        return false;
    }
    engine_.log().Info("File written.");
    return true;
}

// Parsing comes before any change, so a refused document leaves both the settings in memory and
// the stored file as they were.
bool AdvertisementHandler::ReadFileFromXMLData(const std::string& data, const std::string& address) {
    auto parsed = AdSettingsDocument::Parse(data);
    if (!parsed) {
        engine_.log().Error("advertisement settings from " + address + " refused, the previous settings stay: " + parsed.error);
        return false;
    }
    LoadAdsSettingsFromXMLDocument(*parsed.value);
    // The result of storing is not passed on: if the write fails, the new settings still hold for
    // this run and the method returns true.
    ReplaceLocalXMLFileWithFileData(data);
    return true;
}

// The address is joined without adding a slash, so ServerAddress has to end with one.
std::string AdvertisementHandler::ServerPath(const std::string& file) const {
    return AdServerSettings::Of(engine_).ServerAddress + "advertisement_settings/" + file;
}

void AdvertisementHandler::Fetch(const std::string& url, std::function<void(const DownloadResult&)> then) {
    const AdServerSettings& server = AdServerSettings::Of(engine_);
    DownloadRequest request;
    request.url = url;
    request.caFile = server.CaFile;
    request.connectTimeoutSeconds = server.ConnectTimeoutSeconds;
    request.totalTimeoutSeconds = server.TotalTimeoutSeconds;
    // The same limit applies when the stored file is read back, so a download within it will not
    // be turned down for its size at the next start.
    request.maxBytes = AdSettingsDocument::kMaxBytes;
    Downloader::Of(engine_).Fetch(std::move(request), std::move(then));
}

// `done` can run before this method returns, when no server is configured or the package name is
// unusable; callers must be ready for both timings.
void AdvertisementHandler::LoadAdvertisementSettingsOnline(Done done) {
    const std::string package = PackageName();
    if (!AdServerSettings::Of(engine_).configured() || package.empty()) {
        engine_.log().Info("no advertisement server set: the stored advertisement settings stay");
        if (done) done();
        return;
    }
    engine_.log().Info("Requesting For Online File");
    // Stays raised through the fallback request as well and is lowered only when the last answer
    // has been handled.
    refreshing_ = true;
    Fetch(ServerPath(EscapePathSegment(package) + ".xml"), [this, done](const DownloadResult& r) { OnPackageDocument(r, done); });
}

// Only a failed fetch leads on to the default document. One that arrives but is refused ends the
// refresh with the previous settings, and no second request is made.
void AdvertisementHandler::OnPackageDocument(const DownloadResult& result, Done done) {
    Log& log = engine_.log();
    if (result.ok()) {
        log.Info("Tring To Read From " + result.url + " (" + std::to_string(result.body.size()) + " bytes)");
        ReadFileFromXMLData(result.body, result.url);
        // Lowered before `done` runs, so a callback that asks refreshing() sees the finished
        // state, and one that starts another refresh does not have its flag cleared afterwards.
        refreshing_ = false;
        if (done) done();
        return;
    }
    log.Warning("advertisement settings " + result.url + " not fetched: " + result.error);
    // The brand record's name, else the one the stored document gives.
    std::string brand = VELMSettings::getBrand().BrandName;
    if (brand.empty()) brand = ApplicationBrandNameSTR;
    // For a brand called Metro the file asked for is Default_Metro.xml; the name is escaped
    // because it becomes one segment of the address.
    const std::string address = ServerPath("Default_" + EscapePathSegment(brand) + ".xml");
    log.Info("No Ads File With Package Name Found  Trying To Read Default XML File With Path " + address);
    Fetch(address, [this, done](const DownloadResult& r) { OnDefaultDocument(r, done); });
}

// Last step of a refresh: whether the document is applied, refused or not fetched, the flag is
// lowered and `done` is called.
void AdvertisementHandler::OnDefaultDocument(const DownloadResult& result, Done done) {
    if (result.ok()) {
        engine_.log().Info("received " + std::to_string(result.body.size()) + " bytes from " + result.url);
        ReadFileFromXMLData(result.body, result.url);
    } else {
        engine_.log().Error("Error Retrieving Server Ads File (" + result.url + ": " + result.error + ")");
    }
    refreshing_ = false;
    if (done) done();
}

void AdvertisementHandler::GetBrandDetailOnline(const std::string& BrandSTR, Done done) {
    if (!AdServerSettings::Of(engine_).configured()) {
        if (done) done();
        return;
    }
    refreshing_ = true;
    // The brand name is captured by value, because the caller's string may be gone by the time the
    // answer arrives.
    Fetch(ServerPath("ApplicationBrands.xml"), [this, BrandSTR, done](const DownloadResult& r) {
        Log& log = engine_.log();
        if (!r.ok()) {
            log.Warning("Error Reading Brand File Online (" + r.url + ": " + r.error + ")");
        } else {
            log.Info("received " + std::to_string(r.body.size()) + " bytes from " + r.url);
            auto brand = AdSettingsDocument::ParseBrand(r.body, BrandSTR);
            // There are three outcomes: a record found, a document refused with an error, and a
            // document without that brand, which is told apart by its empty error. Only the first
            // changes the brand.
            if (brand) {
                log.Info("Found Brand");
                VELMSettings::SetApplicationBrand(std::move(*brand.value));
            } else if (!brand.error.empty()) {
                log.Error("brand document from " + r.url + " refused, the brand stays: " + brand.error);
            } else {
                log.Warning("Error Reading Brand File Online (no brand \"" + BrandSTR + "\")");
            }
        }
        refreshing_ = false;
        if (done) done();
    });
}

// Returns the first match, so a second event of the same type in the document has no effect. The
// pointer leads into AdEvents and lasts only until settings are next applied.
const AdvertisementEvent* AdvertisementHandler::GetAdvertisementEventWithType(AdvertisementEventType type) const {
    auto it = std::find_if(AdEvents.begin(), AdEvents.end(), [type](const AdvertisementEvent& e) { return e.DefinedName == type; });
    return it == AdEvents.end() ? nullptr : &*it;
}

// Asking moves the stored skip counter of an event with a skip count, so call this once per
// occurrence and keep the answer.
AdvertisementType AdvertisementHandler::GetAdTypeToShowAtAdEvent(AdvertisementEventType type) {
    const std::string name(NameOf(type));
    engine_.log().Info("Get Ad Type " + name);
    const AdvertisementEvent* event = GetAdvertisementEventWithType(type);
    if (!event) {
        engine_.log().Info("No Ad Event With Type " + name + " Added. Please Ad One(If Required)");
        return AdvertisementType::NONE;
    }
    return event->GetRandomAdTypeShownThisTime(engine_);
}

// Only looks through the event's entries, without drawing or touching the skip counter, so it can
// be asked freely.
bool AdvertisementHandler::TestExistanceIconAdAtAdEvent(AdvertisementEventType type) const {
    const AdvertisementEvent* event = GetAdvertisementEventWithType(type);
    return event && event->TestExistenceOfAdvertisement(AdvertisementType::IconAd);
}

}  // namespace busline
