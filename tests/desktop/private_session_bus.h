#pragma once
// A session bus of the test's own (dbus-daemon) and, when asked, a Secret Service on it
// (gnome-keyring-daemon, its keyring unlocked and kept under `home`). Both are stopped by their
// process ids when the object goes. The bus activates nothing: the Secret Service is there only
// once started. The test process never uses the bus as its session bus, so GLib's and libsecret's
// per-process connections stay out of it; starts that use it run as processes of their own
// (start_in_own_process.h).
#include <filesystem>
#include <string>

#include <glib.h>

namespace desktoptest {

class PrivateSessionBus {
public:
    explicit PrivateSessionBus(std::filesystem::path home);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus did not start; error() says why.
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }

    // Starts the Secret Service; true once it owns its name on the bus.
    bool startSecretService();

private:
    gchar** environment() const;  // the daemons' environment: their folders under home_

    std::filesystem::path home_;
    std::string address_;
    std::string error_;
    GPid bus_ = 0;
    GPid secretService_ = 0;
};

}  // namespace desktoptest
