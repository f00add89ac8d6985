#pragma once
// Reachability monitors that change only when the test says so. Every monitor made for one launch
// registers with that launch's ReachabilityHub; the test fires a change for a host through the hub
// and each started monitor of that host hears of it in a task on the run loop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/reachability.h"
#include "platform/runtime/run_loop.h"

namespace platform::headless {

class HeadlessReachability;

class ReachabilityHub : public std::enable_shared_from_this<ReachabilityHub> {
public:
    // `runLoop` must outlive every monitor made here (the launch context drops it last).
    explicit ReachabilityHub(RunLoop& runLoop) : runLoop_(runLoop) {}

    std::unique_ptr<Reachability> make(const std::string& host);

    // Posts one change report to each started monitor watching `host` (compared without case).
    // Returns how many were posted. A monitor destroyed before the task runs is not called.
    std::size_t fireChange(const std::string& host);
    // Monitors made for `host` and still alive; started ones only when `startedOnly`.
    std::size_t monitors(const std::string& host, bool startedOnly = false) const;

private:
    friend class HeadlessReachability;
    struct Entry {
        HeadlessReachability* monitor;
        std::string host;  // lower case
    };
    void remove(std::uint64_t id);

    RunLoop& runLoop_;
    mutable std::mutex mutex_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t nextId_ = 1;
};

class HeadlessReachability : public Reachability {
public:
    HeadlessReachability(std::string host, std::shared_ptr<ReachabilityHub> hub, std::uint64_t id);
    ~HeadlessReachability() override;
    bool start(std::function<void(Reachability&)> changed) override;
    bool started() const { return static_cast<bool>(changed_); }

private:
    friend class ReachabilityHub;
    std::shared_ptr<ReachabilityHub> hub_;
    std::uint64_t id_;
    std::function<void(Reachability&)> changed_;
};

}  // namespace platform::headless
