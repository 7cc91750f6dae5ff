#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace busline {

using RoutineId = std::uint64_t;

// A multi-frame routine: a coroutine the world resumes once per frame after the
// per-frame updates, whenever the condition it waits on holds.
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // empty: resume on the next pass
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    bool ReadyToResume() const {
        const auto& ready = handle_.promise().ready;
        return !ready || ready();
    }
    // Runs until the next suspension; rethrows what the routine threw.
    void Resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends until a condition holds; the building block of the waits below.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) { h.promise().ready = condition; }
    void await_resume() const noexcept {}
};

// Game time, scaled by the time scale.
WaitUntil WaitForSeconds(float seconds);
WaitUntil WaitForSecondsRealtime(float seconds);
WaitUntil NextFrame();

}  // namespace busline
