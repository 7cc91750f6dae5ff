/*
 * Serves a picture by address, from disk when a usable copy is there and from the network
 * otherwise. Fetch gets the file path from CachePath, tries to read and decode that file, and
 * falls through to a download if either step fails. Downloaded bytes are decoded before they are
 * written, so data that is not a readable PNG stays out of the cache. Without a data folder the
 * path is empty and both disk steps are skipped.
 */
#include "ads/IconPictureCache.h"

#include <cstdio>
#include <filesystem>

#include "ads/AdServerSettings.h"
#include "ads/AtomicFile.h"
#include "core/Engine.h"
#include "image/PngDecoder.h"
#include "net/Downloader.h"

namespace busline {
namespace {

// 1 MiB, given as the limit to both the disk read and the download.
constexpr std::size_t kMaxPictureBytes = 1024 * 1024;

std::shared_ptr<const SpritePicture> Decode(const std::string& bytes, std::string& error) {
    auto decoded = PngDecoder::Decode(bytes, error);
    if (!decoded) return nullptr;
    auto picture = std::make_shared<SpritePicture>();
    picture->width = decoded->width;
    picture->height = decoded->height;
    picture->rgba = std::move(decoded->rgba);
    return picture;
}

// FNV-1a: a stable file name from the address, which itself never becomes a path.
std::string NameOf(const std::string& address) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : address) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char name[32];
    // Sixteen zero-padded hex digits, ".png" and the terminator take 21 bytes, so the name fits
    // the buffer.
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
    return name;
}

}  // namespace

std::string IconPictureCache::CachePath(Engine& engine, const std::string& address) {
    if (engine.config().dataDir.empty()) return {};
    return (engine.config().dataDir / "cache" / "icons" / NameOf(address)).string();
}

void IconPictureCache::Fetch(Engine& engine, const std::string& address, Done done) {
    const std::string path = CachePath(engine, address);
    std::string error;
    // A failed read or decode is not reported to the caller: it leaves its reason in `error` for
    // the warning below, and the download follows.
    if (!path.empty() && std::filesystem::exists(path)) {
        if (auto bytes = AtomicFile::Read(path, kMaxPictureBytes, error)) {
            if (auto picture = Decode(*bytes, error)) {
                done(std::move(picture), {});
                return;
            }
        }
        engine.log().Warning("cached picture \"" + path + "\" unusable, fetching it again: " + error);
    }
    const AdServerSettings& server = AdServerSettings::Of(engine);
    DownloadRequest request;
    request.url = address;
    request.caFile = server.CaFile;
    request.connectTimeoutSeconds = server.ConnectTimeoutSeconds;
    request.totalTimeoutSeconds = server.TotalTimeoutSeconds;
    request.maxBytes = kMaxPictureBytes;
    // The callback may outlive this call, so it holds copies of `path` and `done`; the engine is
    // held by plain pointer and must still exist when the download ends.
    Engine* owner = &engine;
    Downloader::Of(engine).Fetch(std::move(request), [owner, path, done](const DownloadResult& r) {
        if (!r.ok()) {
            done(nullptr, r.error);
            return;
        }
        std::string why;
        auto picture = Decode(r.body, why);
        if (!picture) {
            done(nullptr, why);
            return;
        }
        // A failed write costs only the cached copy: it is logged, and the caller still gets the
        // picture.
        if (!path.empty() && !AtomicFile::Replace(path, r.body, why)) owner->log().Warning("picture not cached: " + why);
        done(std::move(picture), {});
    });
}

}  // namespace busline
