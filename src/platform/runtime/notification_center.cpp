#include "platform/runtime/notification_center.h"

#include <vector>

namespace platform {

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name, Handler handler,
                                                               const void* sender) {
    ObserverId id = nextId_++;
    observers_.emplace(id, Entry{name, sender, std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) { observers_.erase(id); }

void NotificationCenter::post(const std::string& name, const void* object, nlohmann::json userInfo) {
    Notification note{name, object, std::move(userInfo)};
    // Observers may add or remove observers while being called: deliver to those present now,
    // skipping any removed meanwhile.
    std::vector<ObserverId> targets;
    for (const auto& [id, entry] : observers_)
        if (entry.name == name && (entry.sender == nullptr || entry.sender == object)) targets.push_back(id);
    for (ObserverId id : targets) {
        auto it = observers_.find(id);
        if (it == observers_.end()) continue;
        Handler handler = it->second.handler;  // a copy: the observer may remove itself
        handler(note);
    }
}

}  // namespace platform
