/*
 * A test-driven main loop: tasks sit in a mutex-guarded deque any thread may post to, while timers
 * live in a map used only on the main thread and fire against the virtual clock now_. Every
 * driving method calls enterDriving and then sets a DrivingScope that clears driving_ on any exit,
 * exceptions from tasks included. Tasks are popped under the lock and run outside it, so a task
 * may post more.
 */
#include "platform/headless/headless_run_loop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace platform::headless {

namespace {
// Floor for a repeating interval; with zero, fireAt += interval would never pass the target and
// advance would fire the timer forever.
constexpr double kMinRepeatInterval = 0.0001;

// Marks the loop as being driven for the length of one drain/advance/runUntil.
struct DrivingScope {
    bool& flag;
    ~DrivingScope() { flag = false; }
};
}  // namespace

HeadlessRunLoop::HeadlessRunLoop() : mainThread_(std::this_thread::get_id()) {}

HeadlessRunLoop::~HeadlessRunLoop() {
    // Unrun tasks and timers are dropped; destroy them outside the lock (their captures may post).
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    tasks.clear();
    // Timers hold no lock, being main-thread only.
    timers_.clear();
}

void HeadlessRunLoop::post(Task task) {
    // Empty tasks are dropped, so runOneTask never calls an empty function.
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Notified after unlocking; runUntil sleeps on this condition.
    posted_.notify_all();
}

TimerId HeadlessRunLoop::addTimer(double seconds, bool repeats, Task task) {
    if (!isMainThread()) throw std::logic_error("RunLoop::addTimer off the main thread");
    Timer timer;
    // E.g. addTimer(0, true) gets 0.0001 s; addTimer(-1, false) gets 0 and fires at the next
    // advance.
    timer.interval = repeats ? std::max(seconds, kMinRepeatInterval) : std::max(seconds, 0.0);
    timer.fireAt = now_ + timer.interval;
    timer.repeats = repeats;
    timer.order = nextOrder_++;
    timer.task = std::move(task);
    TimerId id = nextTimerId_++;
    timers_.emplace(id, std::move(timer));
    return id;
}

void HeadlessRunLoop::cancelTimer(TimerId id) {
    if (!isMainThread()) throw std::logic_error("RunLoop::cancelTimer off the main thread");
    timers_.erase(id);
}

// Both checks throw before driving_ is set and before the caller's DrivingScope exists, so a
// refused call leaves an outer drive's flag set.
void HeadlessRunLoop::enterDriving(const char* what) {
    if (!isMainThread()) throw std::logic_error(std::string("HeadlessRunLoop::") + what + " off the main thread");
    if (driving_)
        throw std::logic_error(std::string("HeadlessRunLoop::") + what +
                               " inside a run-loop task: the loop never runs re-entrantly");
    driving_ = true;
}

bool HeadlessRunLoop::runOneTask() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    task();
    return true;
}

std::size_t HeadlessRunLoop::drain() {
    enterDriving("drain");
    DrivingScope scope{driving_};
    std::size_t count = 0;
    while (runOneTask()) ++count;
    return count;
}

// Linear scan: the earliest fireAt not past `limit`, ties going to the lowest order; end() when
// none is due.
std::map<TimerId, HeadlessRunLoop::Timer>::iterator HeadlessRunLoop::nextDueTimer(double limit) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.fireAt > limit) continue;
        if (best == timers_.end() || it->second.fireAt < best->second.fireAt ||
            (it->second.fireAt == best->second.fireAt && it->second.order < best->second.order))
            best = it;
    }
    return best;
}

// E.g. now_ 0, a one-shot at 2 and a repeating timer every 3: advance(7) fires at 2, 3 and 6 (next
// due 9), returns 3 and leaves now_ at 7.
std::size_t HeadlessRunLoop::advance(double seconds) {
    enterDriving("advance");
    DrivingScope scope{driving_};
    double target = now_ + std::max(seconds, 0.0);
    while (runOneTask()) {
    }
    std::size_t fired = 0;
    for (;;) {
        auto it = nextDueTimer(target);
        if (it == timers_.end()) break;
        // Keeps the clock from going backwards.
        now_ = std::max(now_, it->second.fireAt);
        Task task;
        if (it->second.repeats) {
            // Rescheduled before it runs, so that the task may cancel it. A copy: the task may
            // cancel its own timer while it runs.
            it->second.fireAt += it->second.interval;
            it->second.order = nextOrder_++;
            task = it->second.task;
        } else {
            task = std::move(it->second.task);
            timers_.erase(it);
        }
        ++fired;
        // Runs after the map entry was rescheduled or erased, and `it` is not used again, so the
        // task may add or cancel timers.
        task();
        while (runOneTask()) {
        }
    }
    // The clock ends exactly at the target even when nothing fired.
    now_ = target;
    return fired;
}

// Checks `done` before each task, so it returns as soon as the condition holds; when idle it
// sleeps until a task is posted or the real-time deadline passes, then checks `done` once more.
bool HeadlessRunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    enterDriving("runUntil");
    DrivingScope scope{driving_};
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(timeoutSeconds, 0.0)));
    for (;;) {
        if (done()) return true;
        if (runOneTask()) continue;
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) {
            lock.unlock();
            return done();
        }
    }
}

std::size_t HeadlessRunLoop::pendingTasks() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

// Overdue timers count as 0: with now_ 5 and timers at 7 and 4 the result is 0.
double HeadlessRunLoop::nextTimerIn() const {
    double best = -1;
    for (const auto& [id, timer] : timers_)
        if (best < 0 || timer.fireAt - now_ < best) best = std::max(timer.fireAt - now_, 0.0);
    return best;
}

}  // namespace platform::headless
