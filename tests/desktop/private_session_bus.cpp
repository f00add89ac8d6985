/*
 * Runs a dbus-daemon from a configuration written under the test's home folder and reads the
 * address it prints. On request, it starts gnome-keyring-daemon against that bus and polls until
 * the daemon owns the secrets name. Both children get the same environment: the process's own,
 * with HOME and the XDG folders moved under home_ and, once known, the private bus address.
 * Failures are kept in error_ rather than thrown, and startSecretService does nothing unless the
 * constructor obtained an address. The destructor stops the keyring daemon before the bus it talks
 * to.
 */
#include "private_session_bus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gio/gio.h>

#include "support/files.h"

namespace desktoptest {

namespace {

// A session bus with no service files: nothing on it is started on demand.
std::string busConfiguration(const std::filesystem::path& socketDir) {
    // The bus listens on a socket created in socketDir and accepts only EXTERNAL authentication.
    // Its policy lets any client own any name and send to any destination.
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           socketDir.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// A pid of 0 or less means never started or already stopped, so a second call does nothing. The
// children are spawned with DO_NOT_REAP_CHILD, so the waitpid here is what reaps them after the
// kill.
void stop(GPid& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    g_spawn_close_pid(pid);
    pid = 0;
}

// Asks the bus daemon itself, with a one-second timeout. A failed or late call counts as not
// owned.
bool nameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(std::filesystem::path home) : home_(std::move(home)) {
    // The daemons' XDG data, config and runtime folders, plus the folder that holds the bus
    // socket.
    for (const char* dir : {"data", "config", "runtime", "bus"}) std::filesystem::create_directories(home_ / dir);
    // Owner-only access (0700), since XDG runtime folders are expected to be private to their
    // owner.
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
    vorntest::writeFile(home_ / "bus.conf", busConfiguration(home_ / "bus"));

    const std::string config = "--config-file=" + (home_ / "bus.conf").string();
    // --nofork keeps the daemon as the spawned child, so bus_ is the pid stop() kills.
    // --print-address writes the address to the stdout pipe once the daemon listens.
    const char* argv[] = {"dbus-daemon", config.c_str(), "--nofork", "--nopidfile", "--print-address", nullptr};
    // address_ is still empty here, so the daemon keeps whatever DBUS_SESSION_BUS_ADDRESS the
    // process has, if any.
    gchar** envp = environment();
    gint out = -1;
    GError* error = nullptr;
    const bool started = g_spawn_async_with_pipes(
        nullptr, const_cast<gchar**>(argv), envp,
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
        &bus_, nullptr, &out, nullptr, &error);
    g_strfreev(envp);
    if (!started) {
        error_ = std::string("dbus-daemon did not start: ") + error->message;
        g_error_free(error);
        return;
    }
    // The daemon prints its address once it listens, or ends.
    std::string line;
    // Reads one byte at a time up to the first newline, so nothing after the address is consumed.
    // End of file, when the daemon has ended, also stops the loop.
    char c = 0;
    while (::read(out, &c, 1) == 1 && c != '\n') line += c;
    ::close(out);
    // The child is stopped here, so bus_ is 0 and the destructor does not signal it again.
    if (line.empty()) {
        error_ = "dbus-daemon printed no address";
        stop(bus_);
        return;
    }
    address_ = line;
}

PrivateSessionBus::~PrivateSessionBus() {
    stop(secretService_);
    stop(bus_);
}

gchar** PrivateSessionBus::environment() const {
    gchar** envp = g_get_environ();
    // g_environ_setenv may reallocate the array, so each result replaces envp. The caller frees
    // the final array with g_strfreev.
    envp = g_environ_setenv(envp, "HOME", home_.c_str(), TRUE);
    envp = g_environ_setenv(envp, "XDG_DATA_HOME", (home_ / "data").c_str(), TRUE);
    envp = g_environ_setenv(envp, "XDG_CONFIG_HOME", (home_ / "config").c_str(), TRUE);
    envp = g_environ_setenv(envp, "XDG_RUNTIME_DIR", (home_ / "runtime").c_str(), TRUE);
    // Before the constructor has read the address, this is skipped, so the bus daemon itself gets
    // no private address.
    if (!address_.empty()) envp = g_environ_setenv(envp, "DBUS_SESSION_BUS_ADDRESS", address_.c_str(), TRUE);
    return envp;
}

bool PrivateSessionBus::startSecretService() {
    // With no bus, or with a keyring daemon already running, this returns false and leaves error_
    // as it was.
    if (address_.empty() || secretService_ > 0) return false;
    // --foreground keeps the keyring daemon as the spawned child for stop(). --unlock makes it
    // take a password from its standard input.
    const char* argv[] = {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets", nullptr};
    gchar** envp = environment();
    gint in = -1;
    GError* error = nullptr;
    const bool started = g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), envp,
                                                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                              G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                                  nullptr, nullptr, &secretService_, &in, nullptr, nullptr, &error);
    g_strfreev(envp);
    if (!started) {
        error_ = std::string("gnome-keyring-daemon did not start: ") + error->message;
        g_error_free(error);
        return false;
    }
    // The keyring's password, read to the end of its input, unlocks (or first makes) the keyring.
    const char password[] = "test";
    // The length leaves out the array's terminating null. A short write skips the wait below, so
    // the call returns false with the daemon left running.
    const bool written = ::write(in, password, sizeof password - 1) == ssize_t(sizeof password - 1);
    ::close(in);

    // A connection of its own, never the process's session bus.
    GDBusConnection* bus =
        g_dbus_connection_new_for_address_sync(address_.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
    if (!bus) {
        error_ = std::string("the bus did not answer: ") + error->message;
        g_error_free(error);
        return false;
    }
    bool owned = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 50 ms for up to 20 seconds, since the daemon takes its name some time after it
    // starts.
    while (written && !(owned = nameHasOwner(bus, "org.freedesktop.secrets")) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The connection is closed after each use, so this process keeps no connection to the private
    // bus.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    // On a timeout, secretService_ stays set, so the destructor still stops the daemon.
    if (!owned) error_ = "the Secret Service did not take its name on the bus";
    return owned;
}

}  // namespace desktoptest
