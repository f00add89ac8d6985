#pragma once
// Watches whether a named host can be reached; reports changes on the main run loop.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Reachability {
public:
    virtual ~Reachability() = default;
    const std::string& host() const { return host_; }
    // Starts change reports; `changed` runs on the main loop with this monitor.
    virtual bool start(std::function<void(Reachability&)> changed) = 0;

protected:
    explicit Reachability(std::string host) : host_(std::move(host)) {}

private:
    std::string host_;
};

}  // namespace platform
