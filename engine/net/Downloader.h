#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/EngineSystem.h"
#include "net/Download.h"

namespace busline {

class Engine;

// Fetches https documents on a worker thread, one after another, and hands
// each result to its callback on the main thread at the start of a frame, so
// a slow or dead server never holds a frame up.
class Downloader final : public EngineSystem {
public:
    using Callback = std::function<void(const DownloadResult&)>;
    using Id = std::uint64_t;

    Downloader() = default;
    ~Downloader() override;
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // The engine's downloader, added on first use.
    static Downloader& Of(Engine& engine);

    Id Fetch(DownloadRequest request, Callback done);
    // Requests still queued, running or waiting for delivery.
    std::size_t pending() const;
    // Hands finished results to their callbacks. The engine calls it each
    // frame; tests waiting for a result call it too.
    void Deliver();

    void BeforeUpdate(float dt) override;

private:
    struct Job {
        Id id = 0;
        DownloadRequest request;
        Callback done;
    };
    struct Finished {
        Callback done;
        DownloadResult result;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Finished> finished_;
    std::size_t running_ = 0;
    Id nextId_ = 1;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace busline
