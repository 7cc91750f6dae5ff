#pragma once
#include <cstddef>
#include <string>

namespace busline {

// What to fetch and under which limits. Only https addresses are fetched, and
// redirects are followed only to https.
struct DownloadRequest {
    static constexpr std::size_t kDefaultMaxBytes = 1024 * 1024;

    std::string url;
    // A PEM file of extra trusted certificates, on top of the system's store.
    std::string caFile;
    float connectTimeoutSeconds = 10.0f;
    float totalTimeoutSeconds = 30.0f;
    // A body larger than this is dropped while it arrives.
    std::size_t maxBytes = kDefaultMaxBytes;
};

enum class DownloadStatus { Ok, Refused, HttpError, TooLarge, TimedOut, Failed, Cancelled };

// The outcome, delivered on the main thread inside a frame.
struct DownloadResult {
    std::string url;
    DownloadStatus status = DownloadStatus::Failed;
    long httpCode = 0;
    std::string body;   // only when ok
    std::string error;  // why not, in words; never the body

    bool ok() const { return status == DownloadStatus::Ok; }
};

// Whether `url` is an https address without spaces or control characters.
bool IsHttpsAddress(const std::string& url);

// `text` percent-encoded for use as one path segment of an address.
std::string EscapePathSegment(const std::string& text);

}  // namespace busline
