#pragma once
// Process-wide named notifications with synchronous delivery on the posting thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, or nullptr
    nlohmann::json userInfo;       // null when there is none
};

class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    // Observe `name` from any sender (sender == nullptr) or from one sender only.
    ObserverId addObserver(const std::string& name, Handler handler, const void* sender = nullptr);
    void removeObserver(ObserverId id);

    // Calls every matching observer before returning, in the order they were added.
    void post(const std::string& name, const void* object = nullptr, nlohmann::json userInfo = nullptr);

private:
    struct Entry {
        std::string name;
        const void* sender;
        Handler handler;
    };
    std::map<ObserverId, Entry> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
