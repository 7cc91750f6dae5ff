/*
 * Holds one copy of the advertisement server settings per engine, loaded on first use. Both
 * overrides replace that copy, and loaded and overridden values alike pass through Normalise, so
 * code that reads an address finds it either empty or ending in a slash.
 */
#include "ads/AdServerSettings.h"

#include <optional>

#include "core/Engine.h"
#include "frame/EngineLocal.h"
#include "net/Download.h"

namespace busline {
namespace {

// An empty optional means nothing has been loaded or overridden yet.
std::optional<AdServerSettings>& Slot(Engine& engine) { return EngineLocal<std::optional<AdServerSettings>>::Of(engine); }

void Normalise(AdServerSettings& s, Log& log) {
    // Has to come first: back() further down needs a non-empty string.
    if (s.ServerAddress.empty()) return;
    if (!IsHttpsAddress(s.ServerAddress)) {
        log.Error("advertisement server \"" + s.ServerAddress + "\" is not an https address: no request is made");
        s.ServerAddress.clear();
        return;
    }
    if (s.ServerAddress.back() != '/') s.ServerAddress += '/';
}

}  // namespace

const AdServerSettings& AdServerSettings::Of(Engine& engine) {
    auto& slot = Slot(engine);
    if (!slot) {
        try {
            slot = std::move(*engine.assets().LoadSettings<AdServerSettings>(kAssetName));
        } catch (const LoadError& e) {
            engine.log().Error(std::string("advertisement server settings unusable, no request is made: ") + e.what());
            // Filling the slot with defaults after a failed load also stops later calls from
            // loading again and logging the same error.
            slot = AdServerSettings{};
        }
        Normalise(*slot, engine.log());
    }
    return *slot;
}

void AdServerSettings::Override(Engine& engine, const std::string& address, const std::string& caFile) {
    // Works on a copy of the current settings, so the timeouts, and whichever argument is empty,
    // keep their present values.
    AdServerSettings s = Of(engine);
    if (!address.empty()) s.ServerAddress = address;
    if (!caFile.empty()) s.CaFile = caFile;
    Normalise(s, engine.log());
    Slot(engine) = std::move(s);
}

void AdServerSettings::Override(Engine& engine, AdServerSettings settings) {
    Normalise(settings, engine.log());
    Slot(engine) = std::move(settings);
}

void AdServerSettings::Describe(RecordBuilder<AdServerSettings>& r) {
    r.Field("ServerAddress", &AdServerSettings::ServerAddress)
        .Field("CaFile", &AdServerSettings::CaFile)
        .Field("ConnectTimeoutSeconds", &AdServerSettings::ConnectTimeoutSeconds)
        .Field("TotalTimeoutSeconds", &AdServerSettings::TotalTimeoutSeconds)
        .Field("StorePageAddress", &AdServerSettings::StorePageAddress);
}

}  // namespace busline
