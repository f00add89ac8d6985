/*
 * Holds the desktop session's idle off over a D-Bus connection of its own, asking
 * org.freedesktop.ScreenSaver first and GNOME's session manager second. SessionIdleInhibitor turns
 * each setInhibited into a wish on a shared IdleInhibition. That object connects at the first true
 * wish, then uses settle to send at most one inhibit at a time, and an uninhibit when the wish
 * turns false. Each asynchronous call holds a heap shared_ptr to the inhibition, so it outlives
 * the inhibitor until every reply is handled. Failing to reach the bus or both services logs once
 * and stops all further attempts.
 */
#include "platform/gtk/session/session_idle_inhibitor.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gio/gio.h>

#include "platform/gtk/session/desktop_buses.h"
#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

constexpr const char* kInhibitingApplication = "vorn-tarnu";
constexpr const char* kInhibitReason = "The game is in front";
constexpr guint32 kGnomeInhibitIdle = 8;  // the session manager's flag for "idle"

GVariant* screenSaverInhibitArguments() { return g_variant_new("(ss)", kInhibitingApplication, kInhibitReason); }
GVariant* gnomeSessionInhibitArguments() {
    // The GNOME call takes application, toplevel window id (0: none), reason and flags, hence four
    // values against ScreenSaver's two.
    return g_variant_new("(susu)", kInhibitingApplication, 0u, kInhibitReason, kGnomeInhibitIdle);
}

// A service that holds the session's idle off for a cookie; tried in this order.
struct IdleService {
    const char* name;
    const char* path;
    const char* interface;
    const char* inhibit;
    const char* uninhibit;
    GVariant* (*inhibitArguments)();
};

// Order matters: onInhibited advances service_ through this array on each failed inhibit, so
// ScreenSaver is tried before the session manager.
constexpr IdleService kIdleServices[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "Inhibit",
     "UnInhibit", screenSaverInhibitArguments},
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Inhibit", "Uninhibit",
     gnomeSessionInhibitArguments},
};

// The connection and the cookie. Each bus call in flight keeps it alive, so that an inhibition
// granted after the inhibitor has gone is still let go.
class IdleInhibition : public std::enable_shared_from_this<IdleInhibition> {
public:
    // Runs only when the inhibitor and every pending callback have dropped their references, so a
    // cookie granted late has already been released by settle before the connection closes.
    ~IdleInhibition() {
        if (!connection_) return;
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);  // the last uninhibit goes out
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }

    // The wish is stored first, so a reply arriving later can act on the newest wish through
    // settle.
    void want(bool inhibited) {
        wanted_ = inhibited;
        if (wanted_ && !connecting_) connect();
        settle();
    }

private:
    using Kept = std::shared_ptr<IdleInhibition>;
    // The heap shared_ptr travels as the GIO user data; each callback adopts it into a unique_ptr,
    // keeping the object alive exactly until that callback returns.
    Kept* keptAlive() { return new Kept(shared_from_this()); }

    // A connection of its own: the process's shared one would end the process if the bus went.
    void connect() {
        // Set before the checks, so a failed look for the bus is never repeated by later wishes.
        connecting_ = true;
        if (!sessionBusExpected()) {
            giveUp("no session bus: the screen may dim or lock while the client is active");
            return;
        }
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!address) {
            giveUp("no session bus address: the screen may dim or lock while the client is active");
            return;
        }
        // Holds settle back until onConnected, so wishes made meanwhile are only recorded.
        waiting_ = true;
        g_dbus_connection_new_for_address(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &IdleInhibition::onConnected, keptAlive());
        g_free(address);
    }

    // Holds nothing off for the rest of the launch.
    void giveUp(const std::string& why) {
        givenUp_ = true;
        log(why);
    }

    void settle() {
        // Does nothing while a connection or inhibit reply is pending; the callback calls settle
        // again, so only the latest wish is acted on.
        if (givenUp_ || waiting_ || !connection_) return;
        if (wanted_ && !cookie_) inhibit();
        else if (!wanted_ && cookie_) uninhibit();
    }

    void inhibit() {
        const IdleService& service = kIdleServices[service_];
        // Blocks a second inhibit while this one is unanswered, which would otherwise yield two
        // cookies.
        waiting_ = true;
        g_dbus_connection_call(connection_, service.name, service.path, service.interface, service.inhibit,
                               service.inhibitArguments(), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                               &IdleInhibition::onInhibited, keptAlive());
    }

    void uninhibit() {
        const IdleService& service = kIdleServices[service_];
        // Sent without waiting for a reply; the cookie is dropped at once so a later wish starts a
        // fresh inhibit.
        g_dbus_connection_call(connection_, service.name, service.path, service.interface, service.uninhibit,
                               g_variant_new("(u)", *cookie_), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                               nullptr);
        cookie_.reset();
    }

    static void onConnected(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Kept> self(static_cast<Kept*>(data));
        IdleInhibition& inhibition = **self;
        inhibition.waiting_ = false;
        GError* error = nullptr;
        // On failure the connection stays null, so settle keeps returning early after giveUp.
        inhibition.connection_ = g_dbus_connection_new_for_address_finish(result, &error);
        if (!inhibition.connection_) {
            inhibition.giveUp(std::string("the session bus cannot be reached; the screen may dim or lock: ") +
                              error->message);
            g_error_free(error);
            return;
        }
        inhibition.settle();
    }

    static void onInhibited(GObject* connection, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Kept> self(static_cast<Kept*>(data));
        IdleInhibition& inhibition = **self;
        inhibition.waiting_ = false;
        GError* error = nullptr;
        if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &error)) {
            guint32 cookie = 0;
            g_variant_get(reply, "(u)", &cookie);
            g_variant_unref(reply);
            inhibition.cookie_ = cookie;
        } else {
            // Moves to the next service on any error; settle below then retries with it. Example:
            // ScreenSaver fails, service_ becomes 1 and GNOME's is asked; if that fails too,
            // service_ is 2, equal to the array size, and the inhibitor gives up.
            if (++inhibition.service_ == std::size(kIdleServices))
                inhibition.giveUp(std::string("no service holds the session's idle off; the screen may dim or lock: ") +
                                  error->message);
            g_error_free(error);
        }
        // Also covers a wish that turned false during the call: the new cookie is released
        // straight away.
        inhibition.settle();  // let go at once if the wish changed meanwhile, or try the next service
    }

    GDBusConnection* connection_ = nullptr;
    bool connecting_ = false;  // the bus is looked for at the first wish, once
    bool waiting_ = false;     // for the connection or an inhibit's answer
    bool wanted_ = false;
    bool givenUp_ = false;
    std::optional<guint32> cookie_;
    std::size_t service_ = 0;
};

// Owns one reference to the inhibition; pending calls may hold others.
class SessionIdleInhibitor final : public IdleInhibitor {
public:
    explicit SessionIdleInhibitor(std::shared_ptr<IdleInhibition> inhibition) : inhibition_(std::move(inhibition)) {}
    // Releases any held cookie when the application drops the inhibitor; the inhibition itself
    // lives on while replies are pending.
    ~SessionIdleInhibitor() override { inhibition_->want(false); }
    void setInhibited(bool inhibited) override { inhibition_->want(inhibited); }

private:
    std::shared_ptr<IdleInhibition> inhibition_;
};

}  // namespace

std::unique_ptr<IdleInhibitor> makeSessionIdleInhibitor() {
    return std::make_unique<SessionIdleInhibitor>(std::make_shared<IdleInhibition>());
}

}  // namespace platform::gtk
