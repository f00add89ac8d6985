#include "platform/gtk/session/gio_reachability.h"

#include <gio/gio.h>

namespace platform::gtk {

GioReachability::GioReachability(std::string host) : Reachability(std::move(host)) {}

GioReachability::~GioReachability() {
    if (signal_) g_signal_handler_disconnect(monitor_, signal_);
}

bool GioReachability::start(std::function<void(Reachability&)> changed) {
    if (signal_) return true;
    // Fetched on the main thread, the monitor emits its signal on the main context.
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (!monitor) return false;
    monitor_ = monitor;
    changed_ = std::move(changed);
    available_ = g_network_monitor_get_network_available(monitor);
    signal_ = g_signal_connect(monitor, "network-changed", G_CALLBACK(&GioReachability::onNetworkChanged), this);
    return true;
}

void GioReachability::onNetworkChanged(void*, int available, void* data) {
    auto* self = static_cast<GioReachability*>(data);
    // GIO reports every route change; the phone's monitor only a change of reachability.
    if (static_cast<bool>(available) == self->available_) return;
    self->available_ = available;
    if (self->changed_) self->changed_(*self);
}

}  // namespace platform::gtk
