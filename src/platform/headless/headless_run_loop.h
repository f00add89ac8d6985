#pragma once
// The headless main loop: a task queue any thread can post to, and timers on a virtual clock that
// moves only when the test says so. Nothing runs until the test drives the loop (drain, advance,
// runUntil), and never re-entrantly: driving the loop from inside one of its tasks is an error.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/runtime/run_loop.h"

namespace platform::headless {

class HeadlessRunLoop : public RunLoop {
public:
    HeadlessRunLoop();  // the calling thread becomes the main thread
    ~HeadlessRunLoop() override;

    void post(Task task) override;
    // A repeating timer's interval is at least 0.1 ms (as on the phone); a one-shot timer with
    // `seconds` <= 0 fires at the next advance, advance(0) included.
    TimerId addTimer(double seconds, bool repeats, Task task) override;
    void cancelTimer(TimerId id) override;
    double now() const override { return now_; }
    // Runs posted tasks as they arrive (waiting up to `timeoutSeconds` of real time for tasks
    // from other threads) until `done`; timers do not fire and the virtual clock stands still.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override;
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    // Test controls (main thread, never from inside a task).

    // Runs queued tasks, and the tasks they post, until the queue is empty. Timers do not fire.
    // Returns the number of tasks run.
    std::size_t drain();
    // Moves the clock forward by `seconds`: first the queued tasks run, then each timer due by the
    // new time fires in time order (equal times in the order they were scheduled) with the clock
    // set to its fire time, and the tasks posted meanwhile run after each firing. Returns the
    // number of timer firings.
    std::size_t advance(double seconds);

    std::size_t pendingTasks() const;
    std::size_t activeTimers() const { return timers_.size(); }
    // Seconds from now to the next timer; a negative value when there is none.
    double nextTimerIn() const;

    // Alive while this loop is; lets a test-control object notice that the launch ended.
    std::weak_ptr<void> aliveToken() const { return alive_; }

private:
    struct Timer {
        double fireAt = 0;
        double interval = 0;
        bool repeats = false;
        std::uint64_t order = 0;  // breaks ties between equal fire times
        Task task;
    };

    void enterDriving(const char* what);
    bool runOneTask();  // false when the queue was empty
    std::map<TimerId, Timer>::iterator nextDueTimer(double limit);

    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
    std::map<TimerId, Timer> timers_;  // main thread only
    TimerId nextTimerId_ = 1;
    std::uint64_t nextOrder_ = 1;
    double now_ = 0;
    bool driving_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::headless
