/*
 * Drives Downloader against a real HTTPS server on the loopback interface and checks how each
 * transfer ends. One server serves the whole suite, while each test gets a fresh Downloader, so
 * queued requests do not carry over. Fetch hands a request to a worker thread and its callback
 * runs inside Deliver, so a test has to keep calling Deliver until its result is in. The last test
 * needs no server and checks the address helpers alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "net/Downloader.h"

namespace busline::test {
namespace {

class DownloaderTest : public ::testing::Test {
protected:
    // Starting the server means generating a certificate and launching a process, so it happens
    // once per suite. Tests share its files, which is why most of them write a document under a
    // name of their own.
    static void SetUpTestSuite() { server = new LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    DownloadRequest Request(const std::string& path) const {
        DownloadRequest r;
        r.url = server->url() + path;
        // The server's certificate is self-signed, so it verifies only when it is itself given as
        // the authority.
        r.caFile = server->certFile();
        r.connectTimeoutSeconds = 2.0f;
        r.totalTimeoutSeconds = 5.0f;
        return r;
    }
    // Delivers until the result is in; the deadline only guards against a hang.
    DownloadResult FetchAndWait(const DownloadRequest& request) {
        std::optional<DownloadResult> got;
        downloader.Fetch(request, [&](const DownloadResult& r) { got = r; });
        // Thirty seconds is far above the 5 s total timeout set in Request, so a transfer that
        // merely times out still reports its own status here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            downloader.Deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!got) ADD_FAILURE() << "no result for " << request.url;
        return got.value_or(DownloadResult{});
    }

    static LoopbackServer* server;
    Downloader downloader;
};
LoopbackServer* DownloaderTest::server = nullptr;

TEST_F(DownloaderTest, FetchesADocumentOverVerifiedHttps) {
    server->Write("docs/a.xml", "<Root>hello</Root>");
    const DownloadResult r = FetchAndWait(Request("docs/a.xml"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.httpCode, 200);
    EXPECT_EQ(r.body, "<Root>hello</Root>");
}

TEST_F(DownloaderTest, RefusesWhatIsNotPlainHttpsToATrustedServer) {
    server->Write("docs/b.xml", "<Root/>");
    struct Case {
        const char* what;
        DownloadRequest request;
        DownloadStatus status;
    };
    // Same document and address as a good request. Without the CA file nothing vouches for the
    // self-signed certificate, so the connection itself fails.
    DownloadRequest untrusted = Request("docs/b.xml");
    untrusted.caFile.clear();
    DownloadRequest plain = Request("docs/b.xml");
    plain.url = "http://127.0.0.1:" + std::to_string(server->port()) + "/docs/b.xml";
    DownloadRequest script = Request("docs/b.xml");
    script.url = "javascript:alert(1)";
    const Case cases[] = {
        {"a missing document", Request("docs/none.xml"), DownloadStatus::HttpError},
        {"a certificate nobody trusts", untrusted, DownloadStatus::Failed},
        {"an http address", plain, DownloadStatus::Refused},
        {"a javascript: address", script, DownloadStatus::Refused},
        {"a redirect to http", Request("to-http/docs/b.xml"), DownloadStatus::Refused},
    };
    // Whatever the reason, a failed fetch must carry an error text and no body, so a caller cannot
    // mistake an error page for the document.
    for (const Case& c : cases) {
        const DownloadResult r = FetchAndWait(c.request);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.error;
        EXPECT_TRUE(r.body.empty()) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST_F(DownloaderTest, DropsABodyOverTheCapWhileItArrives) {
    DownloadRequest r = Request("docs/big.bin");
    // One byte over the cap must fail and, below, exactly the cap must pass. Together they pin the
    // limit to the byte.
    server->Write("docs/big.bin", std::string(DownloadRequest::kDefaultMaxBytes + 1, 'x'));
    const DownloadResult over = FetchAndWait(r);
    EXPECT_EQ(over.status, DownloadStatus::TooLarge) << over.error;
    EXPECT_TRUE(over.body.empty());

    server->Write("docs/big.bin", std::string(DownloadRequest::kDefaultMaxBytes, 'x'));
    const DownloadResult exact = FetchAndWait(r);
    EXPECT_TRUE(exact.ok()) << "exactly the cap is allowed: " << exact.error;
    EXPECT_EQ(exact.body.size(), DownloadRequest::kDefaultMaxBytes);
}

TEST_F(DownloaderTest, ASlowServerTimesOutWithoutHoldingTheCaller) {
    server->Write("docs/slow.xml", std::string(4000, 'x'));  // 20 s at the slow rate
    DownloadRequest r = Request("slow/docs/slow.xml");
    r.totalTimeoutSeconds = 1.0f;
    bool delivered = false;
    downloader.Fetch(r, [&](const DownloadResult&) { delivered = true; });
    // This Deliver comes right after Fetch, long before the 1 s timeout, so it has nothing to hand
    // over and must return without waiting.
    downloader.Deliver();
    EXPECT_FALSE(delivered) << "the transfer runs on the worker";
    EXPECT_EQ(downloader.pending(), 1u);
    // Results come in request order, so once this second one is in, the first callback has run as
    // well.
    const DownloadResult timedOut = FetchAndWait(r);
    EXPECT_EQ(timedOut.status, DownloadStatus::TimedOut) << timedOut.error;
    EXPECT_TRUE(delivered);
}

TEST_F(DownloaderTest, ResultsReachTheThreadThatDelivers) {
    server->Write("docs/c.xml", "<c/>");
    // A default id equals no running thread's id, so the test also fails if the callback is not
    // called.
    std::thread::id where;
    downloader.Fetch(Request("docs/c.xml"), [&](const DownloadResult&) { where = std::this_thread::get_id(); });
    FetchAndWait(Request("docs/c.xml"));  // delivered in order, so the first is in too
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(DownloaderTest, ShuttingDownAbortsATransferInFlight) {
    server->Write("docs/slow2.xml", std::string(4000, 'x'));
    auto d = std::make_unique<Downloader>();
    bool delivered = false;
    d->Fetch(Request("slow/docs/slow2.xml"), [&](const DownloadResult&) { delivered = true; });
    // Gives the worker time to start, so that the reset meets a running transfer and not just a
    // queued request.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    d.reset();  // joins the worker: must not wait out the 20 s transfer
    EXPECT_FALSE(delivered) << "nothing is delivered after shutdown";
}

TEST(DownloadAddress, HttpsOnlyAndSegmentsEscaped) {
    EXPECT_TRUE(IsHttpsAddress("https://example.org/a"));
    EXPECT_TRUE(IsHttpsAddress("HTTPS://example.org/"));
    // Wrong schemes, an empty host, a space in the host and a trailing newline.
    for (const char* bad : {"http://example.org/", "javascript:alert(1)", "https://", "https://a b/", "ftp://x/", "https://x/\n"}) {
        EXPECT_FALSE(IsHttpsAddress(bad)) << bad;
    }
    EXPECT_EQ(EscapePathSegment("Default_Brand"), "Default_Brand");
    // Dots are kept but the slash becomes %2F, so "../" stays a single segment and cannot climb a
    // folder.
    EXPECT_EQ(EscapePathSegment("../a b/?"), "..%2Fa%20b%2F%3F");
}

}  // namespace
}  // namespace busline::test
