/*
 * Holds the application's brand, package, name and version next to the advertising and analytics
 * identifiers, as plain fields with built-in defaults. The static accessors stand in front of
 * these fields, so callers need no object of their own; Instance gives direct access to the shared
 * one. String getters return by value and setters take by value, so a caller that keeps a fetched
 * identifier does not see a later replacement and has to ask again. Android and iOS values sit
 * side by side under separate names, which leaves the choice of platform to the caller.
 */
#pragma once
#include <string>

#include "core/TypeRegistry.h"
#include "frame/ApplicationBrand.h"

namespace busline {

// A declaration is enough here because the engine appears below only as a reference parameter, so
// this header need not include the engine's.
class Engine;

// The application's identity and the advertising networks' identifiers,
// authored in "settings/VELM Ids.json". The running engine keeps one copy,
// loaded on first use; without the file every identifier reads as its own
// field name. The advertisement settings document may replace identifiers and
// the delay at run time through the setters. Identifiers are account secrets:
// nothing here ever writes a value to the log.
struct VELMSettings {
    // The bare name, without folder or extension. The space in it is part of the file name and
    // must stay the same in both places.
    static constexpr const char* kAssetName = "VELM Ids";

    ApplicationBrand Brand;
    // Each string default is the field's own name, so a missing value is not an empty string. Code
    // that wants to know whether an identifier was authored has to compare it with the field name;
    // a test for emptiness would take "ANDROID_PACKAGE" for a real package.
    std::string ANDROID_PACKAGE = "ANDROID_PACKAGE";
    std::string NAME = "NAME";
    std::string BUNDLE_VERSION = "BUNDLE_VERSION";
    std::string FLURRY_API_ANDROID = "FLURRY_API_ANDROID";
    std::string FLURRY_API_IOS = "FLURRY_API_IOS";
    // Unlike the identifiers, the default here is a usable value, so a missing file cannot be
    // recognised from it.
    float AD_SHOW_DELAY = 60.0f;  // seconds between two interstitials
    std::string VIREO_GAME_ID_ANDROID = "VIREO_GAME_ID_ANDROID";
    std::string VIREO_PROJECT_ID_ANDROID = "VIREO_PROJECT_ID_ANDROID";
    std::string VIREO_GAME_ID_IOS = "VIREO_GAME_ID_IOS";
    std::string VIREO_PROJECT_ID_IOS = "VIREO_PROJECT_ID_IOS";
    std::string AD_UNIT_ID_ANDROID = "AD_UNIT_ID_ANDROID";
    std::string AD_UNIT_ID_INTERSTETIAL_ANDROID = "AD_UNIT_ID_INTERSTETIAL_ANDROID";
    std::string AD_UNIT_ID_IOS = "AD_UNIT_ID_IOS";
    std::string AD_UNIT_ID_INTERSTETIAL_IOS = "AD_UNIT_ID_INTERSTETIAL_IOS";
    std::string VUNGLE_APP_ID_ANDROID = "VUNGLE_APP_ID_ANDROID";
    std::string VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID = "VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID";
    std::string VUNGLE_APP_ID_IOS = "VUNGLE_APP_ID_IOS";
    std::string VUNGLE_PLACEMENT_REFERENCE_ID_IOS = "VUNGLE_PLACEMENT_REFERENCE_ID_IOS";
    std::string ADCOLONY_APP_ID_ANDROID = "ADCOLONY_APP_ID_ANDROID";
    std::string ADCOLONY_APP_ID_IOS = "ADCOLONY_APP_ID_IOS";
    std::string ADCOLONY_APP_ZONE_ID_ANDROID = "ADCOLONY_APP_ZONE_ID_ANDROID";
    std::string ADCOLONY_APP_ZONE_ID_IOS = "ADCOLONY_APP_ZONE_ID_IOS";
    std::string IOS_APP_ID = "IOS_APP_ID";
    std::string GOOGLE_ANALYTICS_TRACKER_ID_IOS = "GOOGLE_ANALYTICS_TRACKER_ID_IOS";
    std::string GOOGLE_ANALYTICS_TRACKER_ID_ANDROID = "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID";

    // Returns a reference: a write through it changes what later callers read, while a copy taken
    // from it stays as it was.
    static VELMSettings& Instance();

    static ApplicationBrand getBrand();
    static void SetApplicationBrand(ApplicationBrand brand);
    static std::string getANDROID_PACKAGE();
    static void SetANDROID_PACKAGE(std::string value);
    static std::string getNAME();
    static void SetNAME(std::string value);
    static std::string getBUNDLE_VERSION();
    static void SetBUNDLE_VERSION(std::string value);
    static std::string getFLURRY_API_ANDROID();
    static void SetFLURRY_API_ANDROID(std::string value);
    static std::string getFLURRY_API_IOS();
    static void SetFLURRY_API_IOS(std::string value);
    // Returns the seconds as they are at the time of the call; SetAD_SHOW_DELAY may change them
    // afterwards, so a stored copy can go out of date.
    static float getAD_SHOW_DELAY();
    static void SetAD_SHOW_DELAY(float seconds);
    static std::string getVIREO_GAME_ID_ANDROID();
    static void SetVIREO_GAME_ID_ANDROID(std::string value);
    static std::string getVIREO_PROJECT_ID_ANDROID();
    static void SetVIREO_PROJECT_ID_ANDROID(std::string value);
    static std::string getVIREO_GAME_ID_IOS();
    static void SetVIREO_GAME_ID_IOS(std::string value);
    static std::string getVIREO_PROJECT_ID_IOS();
    static void SetVIREO_PROJECT_ID_IOS(std::string value);
    static std::string getAD_UNIT_ID_ANDROID();
    static void SetAD_UNIT_ID_ANDROID(std::string value);
    static std::string getAD_UNIT_ID_INTERSTETIAL_ANDROID();
    static void SetAD_UNIT_ID_INTERSTETIAL_ANDROID(std::string value);
    static std::string getAD_UNIT_ID_IOS();
    static void SetAD_UNIT_ID_IOS(std::string value);
    static std::string getAD_UNIT_ID_INTERSTETIAL_IOS();
    static void SetAD_UNIT_ID_INTERSTETIAL_IOS(std::string value);
    static std::string getVUNGLE_APP_ID_ANDROID();
    static void SetVUNGLE_APP_ID_ANDROID(std::string value);
    static std::string getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID();
    static void SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(std::string value);
    static std::string getVUNGLE_APP_ID_IOS();
    static void SetVUNGLE_APP_ID_IOS(std::string value);
    static std::string getVUNGLE_PLACEMENT_REFERENCE_ID_IOS();
    static void SetVUNGLE_PLACEMENT_REFERENCE_ID_IOS(std::string value);
    static std::string getADCOLONY_APP_ID_ANDROID();
    static void SetADCOLONY_APP_ID_ANDROID(std::string value);
    static std::string getADCOLONY_APP_ID_IOS();
    static void SetADCOLONY_APP_ID_IOS(std::string value);
    static std::string getADCOLONY_APP_ZONE_ID_ANDROID();
    static void SetADCOLONY_APP_ZONE_ID_ANDROID(std::string value);
    static std::string getADCOLONY_APP_ZONE_ID_IOS();
    static void SetADCOLONY_APP_ZONE_ID_IOS(std::string value);
    static std::string getIOS_APP_ID();
    static void SetIOS_APP_ID(std::string value);
    static std::string getGOOGLE_ANALYTICS_TRACKER_ID_IOS();
    static void SetGOOGLE_ANALYTICS_TRACKER_ID_IOS(std::string value);
    static std::string getGOOGLE_ANALYTICS_TRACKER_ID_ANDROID();
    static void SetGOOGLE_ANALYTICS_TRACKER_ID_ANDROID(std::string value);

    static void Describe(RecordBuilder<VELMSettings>& r);

private:
    // Private and returning by value: it builds a fresh set of settings, and code outside this
    // struct has to go through Instance or the accessors.
    static VELMSettings LoadOrDefaults(Engine& engine);
};

}  // namespace busline
