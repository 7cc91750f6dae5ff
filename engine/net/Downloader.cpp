/*
 * Moves requests from the queue through one worker thread into a finished list, which Deliver
 * empties on the caller's thread. mutex_ guards the queue, list and counters, but is released
 * during transfers and callbacks.
 */
#include "net/Downloader.h"

#include "core/Engine.h"
#include "net/HttpsTransfer.h"

namespace busline {

Downloader::~Downloader() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between its
        // test and its wait.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

Downloader& Downloader::Of(Engine& engine) {
    if (auto* d = engine.system<Downloader>()) return *d;
    return engine.AddSystem(std::make_unique<Downloader>());
}

Downloader::Id Downloader::Fetch(DownloadRequest request, Callback done) {
    std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    queue_.push_back({id, std::move(request), std::move(done)});
    // The first fetch starts the thread, which blocks on mutex_ until Fetch returns.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
    return id;
}

std::size_t Downloader::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_ + finished_.size();
}

void Downloader::Deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run unlocked, so they may call Fetch; results finishing meanwhile wait for the
        // next Deliver.
        ready.swap(finished_);
    }
    for (Finished& f : ready) {
        if (f.done) f.done(f.result);
    }
}

void Downloader::BeforeUpdate(float) { Deliver(); }

void Downloader::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Keeps the job counted in pending() while it is in neither container.
        ++running_;
        lock.unlock();
        DownloadResult result = HttpsTransfer::Run(job.request, stop_);
        lock.lock();
        --running_;
        finished_.push_back({std::move(job.done), std::move(result)});
    }
}

}  // namespace busline
