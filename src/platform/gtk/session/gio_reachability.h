#pragma once
// Reachability from GIO's network monitor. GIO tells of the network as a whole, not of one host:
// a change is reported when the network becomes available or unavailable.
#include "platform/net/reachability.h"

namespace platform::gtk {

class GioReachability : public Reachability {
public:
    explicit GioReachability(std::string host);  // main thread
    ~GioReachability() override;

    bool start(std::function<void(Reachability&)> changed) override;

private:
    static void onNetworkChanged(void* monitor, int available, void* self);

    std::function<void(Reachability&)> changed_;
    void* monitor_ = nullptr;  // GNetworkMonitor, owned by GIO
    unsigned long signal_ = 0;
    bool available_ = false;
};

}  // namespace platform::gtk
