#pragma once
// The main run loop: the one thread the client's logic runs on. Other threads hand work to it with post().
#include <cstdint>
#include <functional>

namespace platform {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

class RunLoop {
public:
    virtual ~RunLoop() = default;

    // Queue a task for the main thread; safe from any thread. Tasks run in the order posted,
    // never inside the call that posted them.
    virtual void post(Task task) = 0;

    // Main thread only. Fires after `seconds` (again every `seconds` when repeating) until cancelled.
    virtual TimerId addTimer(double seconds, bool repeats, Task task) = 0;
    virtual void cancelTimer(TimerId id) = 0;

    // Seconds on this loop's clock (virtual in the headless backend).
    virtual double now() const = 0;

    // Run main-thread work until `done` answers true or `timeoutSeconds` of real time pass.
    // Returns whether `done` became true.
    virtual bool runUntil(const std::function<bool()>& done, double timeoutSeconds) = 0;

    virtual bool isMainThread() const = 0;
};

}  // namespace platform
