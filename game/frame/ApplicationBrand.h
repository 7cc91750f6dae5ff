#pragma once
#include <string>

#include "core/TypeRegistry.h"

namespace busline {

// The maker's store and social links, picked by brand name from the brand
// document the advertising layer downloads. Empty until one is chosen.
struct ApplicationBrand {
    std::string BrandName;
    std::string MoreAppURL_Android;
    std::string MoreAppsURL_iOS;
    std::string FB_URL;
    std::string Twitter_URL;
    std::string GPlus_URL;
    std::string AppLovinAppID;

    static void Describe(RecordBuilder<ApplicationBrand>& r) {
        r.Field("BrandName", &ApplicationBrand::BrandName)
            .Field("MoreAppURL_Android", &ApplicationBrand::MoreAppURL_Android)
            .Field("MoreAppsURL_iOS", &ApplicationBrand::MoreAppsURL_iOS)
            .Field("FB_URL", &ApplicationBrand::FB_URL)
            .Field("Twitter_URL", &ApplicationBrand::Twitter_URL)
            .Field("GPlus_URL", &ApplicationBrand::GPlus_URL)
            .Field("AppLovinAppID", &ApplicationBrand::AppLovinAppID);
    }
};

}  // namespace busline
