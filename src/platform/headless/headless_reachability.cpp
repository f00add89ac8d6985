/*
 * Keeps a registry, keyed by a rising id, of the live monitors of one launch with their
 * lower-cased hosts. Monitors join through make and leave in their destructor, and each holds a
 * shared pointer to the hub. Change reports are posted as run-loop tasks that look their monitor
 * up again by id when they run.
 */
#include "platform/headless/headless_reachability.h"

#include <algorithm>
#include <vector>

#include "platform/base/ascii_text.h"

namespace platform::headless {

// The mutex is not held while the monitor is built; the id is taken and the entry added under
// separate locks.
std::unique_ptr<Reachability> ReachabilityHub::make(const std::string& host) {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
    }
    auto monitor = std::make_unique<HeadlessReachability>(host, shared_from_this(), id);
    std::lock_guard lock(mutex_);
    entries_.emplace(id, Entry{monitor.get(), asciiLower(host)});
    return monitor;
}

void ReachabilityHub::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    entries_.erase(id);
}

// Targets are chosen now, among started monitors only; e.g. two started monitors of "Example.com"
// and one unstarted give 2 for fireChange("example.com"). Each task re-finds its id, so a monitor
// destroyed meanwhile is skipped, and an expired hub skips every task.
std::size_t ReachabilityHub::fireChange(const std::string& host) {
    std::vector<std::uint64_t> targets;
    {
        std::lock_guard lock(mutex_);
        std::string wanted = asciiLower(host);
        for (const auto& [id, entry] : entries_)
            if (entry.host == wanted && entry.monitor->started()) targets.push_back(id);
    }
    std::weak_ptr<ReachabilityHub> weakHub = weak_from_this();
    for (std::uint64_t id : targets) {
        runLoop_.post([weakHub, id] {
            std::shared_ptr<ReachabilityHub> hub = weakHub.lock();
            if (!hub) return;
            HeadlessReachability* monitor = nullptr;
            {
                std::lock_guard lock(hub->mutex_);
                auto it = hub->entries_.find(id);
                if (it == hub->entries_.end()) return;
                monitor = it->second.monitor;
            }
            // A copy: the callback may destroy the monitor.
            auto changed = monitor->changed_;
            if (changed) changed(*monitor);
        });
    }
    return targets.size();
}

std::size_t ReachabilityHub::monitors(const std::string& host, bool startedOnly) const {
    std::lock_guard lock(mutex_);
    std::string wanted = asciiLower(host);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& item) {
        return item.second.host == wanted && (!startedOnly || item.second.monitor->started());
    }));
}

HeadlessReachability::HeadlessReachability(std::string host, std::shared_ptr<ReachabilityHub> hub, std::uint64_t id)
    : Reachability(std::move(host)), hub_(std::move(hub)), id_(id) {}

// Unregisters, so no task posted later reaches this monitor.
HeadlessReachability::~HeadlessReachability() { hub_->remove(id_); }

// Always succeeds; storing the callback is what makes started() true, so an empty callback leaves
// the monitor unstarted.
bool HeadlessReachability::start(std::function<void(Reachability&)> changed) {
    changed_ = std::move(changed);
    return true;
}

}  // namespace platform::headless
