#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/AdvertisementEvent.h"
#include "ads/AdvertisementTypes.h"
#include "frame/ApplicationBrand.h"

namespace busline {

// One cross-promotion icon: its picture and the store page it opens.
struct IconAd {
    std::string IconURL;
    std::string PlayStoreURL;
};

// Network identifiers a document may replace; an absent one stays as it is.
struct AdIdentifiers {
    std::optional<std::string> VireoGameId, AdmobBannerUnit, AdmobInterstitialUnit, AdColonyAppId, AdColonyZoneId,
        VungleAppId, VunglePlacementId, AnalyticsKey;
};

struct UpdateNoticeValues {
    int SkipCount = 0;
    std::string Text;
    float Version = 0.0f;
};
struct InformationNoticeValues {
    std::string Text;
    std::string Heading;
    float Version = 0.0f;
};
struct PrivacyNoticeValues {
    std::string Text;
    std::string URL;
};

// Everything an advertisement settings document says, checked whole. Absent
// parts are empty optionals: applying them leaves the current values alone.
struct AdSettings {
    std::string ApplicationBrandName;
    std::optional<float> AdShowDelay;
    bool hasIconBlock = false;
    std::optional<float> DelayPerIconAd;
    std::optional<std::vector<IconAd>> Icons;
    std::vector<AdvertisementEvent> AdEvents;
    // Empty: the document gives none and the built-in order applies.
    std::vector<AdvertisementType> FailureStack;
    bool hasIdentifiers = false;
    AdIdentifiers Identifiers;
    bool hasUpdateDialogue = false;
    std::optional<UpdateNoticeValues> Update;
    std::optional<InformationNoticeValues> Information;
    std::optional<PrivacyNoticeValues> Privacy;
};

// A parse that either gives the settings or names the first fault.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

// Reads downloaded or stored text as untrusted input: valid UTF-8, no
// document type declaration (so no entities), bounded size and depth, whole
// numbers and decimals that parse completely, https addresses only. Any
// fault refuses the whole document.
class AdSettingsDocument {
public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxElements = 20000;
    static constexpr std::size_t kMaxText = 4096;

    static Parsed<AdSettings> Parse(const std::string& text);
    // The brand record named `brand` from a brand document; an empty value
    // with an empty error when the document has no such brand.
    static Parsed<ApplicationBrand> ParseBrand(const std::string& text, const std::string& brand);
    // The document built into the game (root "Quillset_SERVER").
    static const std::string& BuiltIn();
    // The failure order used when a document gives none.
    static std::vector<AdvertisementType> BuiltInFailureStack();
};

// Whether `text` is well-formed UTF-8 without NUL bytes.
bool IsValidUtf8(const std::string& text);

}  // namespace busline
