#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ads/AdSettingsDocument.h"
#include "ads/AdvertisementEvent.h"
#include "ads/AdvertisementTypes.h"

namespace busline {

class Engine;
struct DownloadResult;

// Owns the advertisement settings: starts from the stored copy (or the
// packaged or built-in document), refreshes it from the server, and answers
// which network fills an event. One instance per run, made on first use.
class AdvertisementHandler {
public:
    using Done = std::function<void()>;

    std::string PersistanceStoragePath;
    std::vector<AdvertisementEvent> AdEvents;
    std::vector<AdvertisementType> FailureStack;
    std::string ApplicationBrandNameSTR;

    explicit AdvertisementHandler(Engine& engine);

    static AdvertisementHandler& GetInstance();

    // Fetches the package's document (else the brand's default one), applies
    // it and stores it, then calls `done` in a later frame. Without a server
    // address nothing is requested and `done` runs at once.
    void LoadAdvertisementSettingsOnline(Done done);
    // Fetches the brand document and keeps the record named `BrandSTR`.
    void GetBrandDetailOnline(const std::string& BrandSTR, Done done);

    // Checks `data` whole; applies and stores it only when it passes. False,
    // with the error logged naming `address` and the first fault, otherwise.
    bool ReadFileFromXMLData(const std::string& data, const std::string& address);
    void LoadAdsSettingsFromXMLDocument(const AdSettings& settings);
    bool ReplaceLocalXMLFileWithFileData(const std::string& serverdata);

    std::string GetAdSettingsPersistanceSotorageLocalFilePath() const;
    std::string GetAdSettingsAssetsFilePath() const;

    AdvertisementType GetAdTypeToShowAtAdEvent(AdvertisementEventType type);
    const AdvertisementEvent* GetAdvertisementEventWithType(AdvertisementEventType type) const;
    bool TestExistanceIconAdAtAdEvent(AdvertisementEventType type) const;

    // A refresh is waiting for the server.
    bool refreshing() const { return refreshing_; }

private:
    void LoadOffline();
    void OnPackageDocument(const DownloadResult& result, Done done);
    void OnDefaultDocument(const DownloadResult& result, Done done);
    void Fetch(const std::string& url, std::function<void(const DownloadResult&)> then);
    std::string ServerPath(const std::string& file) const;
    // The package identifier when it is safe as a file name, else empty.
    std::string PackageName() const;

    Engine& engine_;
    bool refreshing_ = false;
};

}  // namespace busline
