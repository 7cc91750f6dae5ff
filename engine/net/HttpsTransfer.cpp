/*
 * Downloads one https resource into memory through libcurl's easy interface and turns the outcome
 * into a DownloadResult. Run refuses other addresses first, then sets up a handle, blocks in
 * curl_easy_perform and maps the curl code to a status with an error text. While it blocks, curl
 * calls back into OnBody, which fills a Sink on Run's stack, and OnProgress, which polls the
 * caller's stop flag. Both the Sink and the flag must therefore outlive the perform call.
 */
#include "net/HttpsTransfer.h"

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <mutex>

namespace busline {
namespace {

struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

// The size is tested before the append, so body never grows past maxBytes: with a cap of 10 and 8
// bytes held, a chunk of 3 gives 11, is dropped whole and sets tooLarge.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink.body.size() + bytes > sink.maxBytes) {
        sink.tooLarge = true;
        return 0;  // curl aborts with a write error
    }
    sink.body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Global setup must not run twice at once; call_once makes concurrent first transfers wait until
// one has finished it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// 0.25 gives 250; zero, negative and NaN give 0, which curl takes as no total limit, or as its
// built-in default for connecting.
long Millis(float seconds) { return seconds > 0.0f ? static_cast<long>(seconds * 1000.0f) : 0L; }

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

DownloadResult HttpsTransfer::Run(const DownloadRequest& request, const std::atomic<bool>& stop) {
    DownloadResult result;
    result.url = request.url;
    if (!IsHttpsAddress(request.url)) {
        result.status = DownloadStatus::Refused;
        result.error = "not an https address";
        return result;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = "cannot start a transfer";
        return result;
    }
    CURL* c = easy.get();
    Sink sink;
    sink.maxBytes = request.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) {
        // CAINFO replaces the default bundle; the system's folder stays trusted.
        curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
        if (std::filesystem::is_directory("/etc/ssl/certs")) curl_easy_setopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Turns responses of 400 and above into CURLE_HTTP_RETURNED_ERROR, so an error page does not
    // come back as an Ok body.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "busline");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // Without this curl never calls OnProgress, and stop would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpCode);
    if (code == CURLE_OK) {
        result.status = DownloadStatus::Ok;
        result.body = std::move(sink.body);
        return result;
    }
    // curl may leave the buffer empty; the generic text for the code then stands in.
    const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
    // Tested first because curl reports OnBody's refusal as a plain write error, which would
    // otherwise end up as Failed.
    if (sink.tooLarge) {
        result.status = DownloadStatus::TooLarge;
        result.error = "larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
        result.status = DownloadStatus::HttpError;
        result.error = "HTTP " + std::to_string(result.httpCode);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.status = DownloadStatus::TimedOut;
        result.error = "timed out: " + detail;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = DownloadStatus::Cancelled;
        result.error = "cancelled";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.status = DownloadStatus::Refused;
        result.error = "refused: " + detail;
    } else {
        result.status = DownloadStatus::Failed;
        result.error = detail;
    }
    return result;
}

}  // namespace busline
