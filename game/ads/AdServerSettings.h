#pragma once
#include <string>

#include "core/TypeRegistry.h"

namespace busline {

class Engine;

// Where the advertising layer fetches its settings documents, authored in
// "settings/AdServer.json". No address (the shipped value) means no request
// is ever made; a run may point it elsewhere (--ads-server, --ca-file).
struct AdServerSettings {
    static constexpr const char* kAssetName = "AdServer";

    // https only, ending in "/": the document paths are appended to it.
    std::string ServerAddress;
    // Extra trusted certificates (PEM), on top of the system's store.
    std::string CaFile;
    float ConnectTimeoutSeconds = 10.0f;
    float TotalTimeoutSeconds = 30.0f;
    // The platform store's details page; the package identifier completes it.
    std::string StorePageAddress = "https://play.google.com/store/apps/details?id=";

    // The running engine's copy, loaded on first use; an unusable address
    // is logged once and reads as none.
    static const AdServerSettings& Of(Engine& engine);
    // Replaces the address and the CA file for this run.
    static void Override(Engine& engine, const std::string& address, const std::string& caFile);
    // Replaces them all (tests shorten the timeouts).
    static void Override(Engine& engine, AdServerSettings settings);

    bool configured() const { return !ServerAddress.empty(); }

    static void Describe(RecordBuilder<AdServerSettings>& r);
};

}  // namespace busline
