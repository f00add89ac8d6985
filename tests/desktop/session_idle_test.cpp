// The session's idle held off over the session bus while the client's window is the active one: on
// a message bus of the test's own, a stand-in of the desktop's idle service, registered by the test,
// hears an inhibit when the window is active and the matching uninhibit when another window takes
// the input and when the launch ends; a window shown but not yet given the input holds nothing off.
// Each service the client knows is tried alone on the bus.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "main_loop_turns.h"
#include "platform/gtk/session/desktop_session.h"
#include "private_session_bus.h"
#include "support/temp_dir.h"

namespace {

using desktoptest::turnLoopUntil;

// An idle service as the desktop offers it: its bus name, object, interface and calls.
struct IdleServiceShape {
    const char* label;
    const char* name;
    const char* path;
    const char* inhibitArguments;  // introspection of Inhibit's arguments in
    const char* uninhibit;
};

const IdleServiceShape kScreenSaver{"ScreenSaver", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                    "<arg type='s' direction='in'/><arg type='s' direction='in'/>", "UnInhibit"};
const IdleServiceShape kGnomeSessionManager{"GnomeSessionManager", "org.gnome.SessionManager",
                                            "/org/gnome/SessionManager",
                                            "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
                                            "<arg type='s' direction='in'/><arg type='u' direction='in'/>",
                                            "Uninhibit"};

// Records each inhibit ("inhibit <cookie>") and each release ("release <cookie>"), in order.
class FakeIdleService {
public:
    FakeIdleService(const std::string& busAddress, const IdleServiceShape& shape) {
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            busAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection_) {
            ADD_FAILURE() << "no connection to the test's bus: " << error->message;
            g_error_free(error);
            return;
        }
        const std::string xml = std::string("<node><interface name='") + shape.name + "'><method name='Inhibit'>" +
                                shape.inhibitArguments + "<arg type='u' direction='out'/></method><method name='" +
                                shape.uninhibit + "'><arg type='u' direction='in'/></method></interface></node>";
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
        static const GDBusInterfaceVTable vtable{&FakeIdleService::onCall, nullptr, nullptr, {}};
        EXPECT_NE(g_dbus_connection_register_object(connection_, shape.path, node->interfaces[0], &vtable, this,
                                                    nullptr, nullptr),
                  0u);
        g_dbus_node_info_unref(node);
        GVariant* owned = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", shape.name, 4u /* do not queue */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        EXPECT_TRUE(owned) << shape.name;
        if (owned) g_variant_unref(owned);
    }
    ~FakeIdleService() {
        if (!connection_) return;
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    FakeIdleService(const FakeIdleService&) = delete;
    FakeIdleService& operator=(const FakeIdleService&) = delete;

    std::vector<std::string> calls;

private:
    static void onCall(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* arguments,
                       GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeIdleService*>(data);
        if (std::string(method) == "Inhibit") {
            self->calls.push_back("inhibit " + std::to_string(++self->lastCookie_));
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", self->lastCookie_));
            return;
        }
        guint32 cookie = 0;
        g_variant_get(arguments, "(u)", &cookie);
        self->calls.push_back("release " + std::to_string(cookie));
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    GDBusConnection* connection_ = nullptr;
    guint32 lastCookie_ = 0;
};

// Gives `window` the input, as a window manager would on a click. Xvfb has no window manager, and
// GTK's own request carries the time of the display's last input, which the X server ignores once
// a later focus change happened (earlier tests send real input); the current time always holds.
bool giveInputTo(GtkWindow* window) {
    gtk_window_present(window);
    if (!turnLoopUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); })) return false;
    gdk_toplevel_focus(GDK_TOPLEVEL(gtk_native_get_surface(GTK_NATIVE(window))), GDK_CURRENT_TIME);
    return turnLoopUntil([&] { return gtk_window_is_active(window); });
}

// The client's delegate as far as the idle timer goes.
struct IdleTimerOffWhileActive : platform::ApplicationDelegate {
    void didBecomeActive(platform::Application& app) override { app.setIdleTimerDisabled(true); }
    void didEnterBackground(platform::Application& app) override { app.setIdleTimerDisabled(false); }
};

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class SessionIdleTest : public ::testing::TestWithParam<IdleServiceShape> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::gtk::initializeDesktop()) << "no display"; }
};

TEST_P(SessionIdleTest, HeldOffWhileTheWindowIsActiveLetGoWhenItIsNotAndWhenTheLaunchEnds) {
    vorntest::TempDir dir{"vorn-idle"};
    desktoptest::PrivateSessionBus bus(dir.path() / "home");
    ASSERT_FALSE(bus.address().empty()) << bus.error();
    FakeIdleService service(bus.address(), GetParam());

    platform::gtk::DesktopOptions options;
    options.storageDir = dir.path() / "storage";
    options.keychainService = "vorn-tarnu-desktop-test";
    auto session = std::make_unique<platform::gtk::DesktopSession>(std::move(options), "idle test");
    platform::Application& application = session->context().application();
    application.setDelegate(std::make_shared<IdleTimerOffWhileActive>());
    {
        // The inhibitor looks for the session bus when it is first asked to hold the idle off: at
        // the launch, which makes the application active. Nothing else of the process sees the bus.
        ScopedEnvironment sessionBus("DBUS_SESSION_BUS_ADDRESS", bus.address());
        application.launch();
    }
    EXPECT_TRUE(application.idleInhibited()) << "active from the launch";
    session->present();
    GtkWindow* window = GTK_WINDOW(session->window().window());
    // Shown, the window has the input only once the desktop gives it (a window manager may never
    // give it); until then the application is inactive and the idle is not held off.
    ASSERT_FALSE(gtk_window_is_active(window)) << "the input came with the window";
    EXPECT_EQ(application.state(), platform::ApplicationState::Inactive);
    EXPECT_FALSE(application.idleInhibited());
    ASSERT_TRUE(giveInputTo(window));
    ASSERT_TRUE(turnLoopUntil([&] { return !service.calls.empty(); }));
    EXPECT_EQ(service.calls, std::vector<std::string>{"inhibit 1"});

    GtkWidget* other = gtk_window_new();
    ASSERT_TRUE(giveInputTo(GTK_WINDOW(other)));
    ASSERT_TRUE(turnLoopUntil([&] { return service.calls.size() == 2; })) << "another window took the input";
    EXPECT_EQ(application.state(), platform::ApplicationState::Inactive);
    EXPECT_TRUE(application.idleTimerDisabled());

    ASSERT_TRUE(giveInputTo(window));
    ASSERT_TRUE(turnLoopUntil([&] { return service.calls.size() == 3; })) << "the window is active again";
    EXPECT_EQ(application.state(), platform::ApplicationState::Active);

    session.reset();
    ASSERT_TRUE(turnLoopUntil([&] { return service.calls.size() == 4; })) << "the launch has ended";
    EXPECT_EQ(service.calls, (std::vector<std::string>{"inhibit 1", "release 1", "inhibit 2", "release 2"}));
    gtk_window_destroy(GTK_WINDOW(other));
}

INSTANTIATE_TEST_SUITE_P(IdleServices, SessionIdleTest, ::testing::Values(kScreenSaver, kGnomeSessionManager),
                         [](const ::testing::TestParamInfo<IdleServiceShape>& info) { return info.param.label; });

}  // namespace
