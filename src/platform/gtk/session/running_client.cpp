#include "platform/gtk/session/running_client.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <unistd.h>

#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

// A client that is still starting holds its storage lock a while before it listens: it opens its
// keychain first, which may wait on the desktop's secret service or on the player unlocking it. It
// is waited for while it holds the lock, within this bound.
constexpr auto kStartingWait = std::chrono::seconds(60);
constexpr auto kConnectPause = std::chrono::milliseconds(50);

GSocketAddress* runningClientAddress(const std::string& storageKey) {
    const std::string name = "vorn-tarnu/running-client/" + storageKey;
    return g_unix_socket_address_new_with_type(name.c_str(), static_cast<gint>(name.size()),
                                               G_UNIX_SOCKET_ADDRESS_ABSTRACT);
}

// Whether the process at the other end runs as this user: as the start that connected, or as the
// client that listens (from when it began to listen).
bool peerIsThisUser(GSocketConnection* connection) {
    GCredentials* credentials = g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr);
    if (!credentials) return false;
    const bool same = g_credentials_get_unix_user(credentials, nullptr) == ::getuid();
    g_object_unref(credentials);
    return same;
}

// One later start's request, read up to the end of its line.
struct LaterStart {
    GSocketConnection* connection;
    std::weak_ptr<RunningClientListener::BringForward> bringForward;
};

void onLaterStartLine(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<LaterStart> start(static_cast<LaterStart*>(data));
    gsize length = 0;
    char* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(stream), result, &length, nullptr);
    const std::string token = line ? std::string(line, length) : std::string();
    g_free(line);
    g_object_unref(stream);
    g_io_stream_close(G_IO_STREAM(start->connection), nullptr, nullptr);
    g_object_unref(start->connection);
    if (std::shared_ptr<RunningClientListener::BringForward> bringForward = start->bringForward.lock())
        (*bringForward)(token);
}

}  // namespace

RunningClientListener::RunningClientListener(const std::string& storageKey, BringForward bringForward)
    : service_(g_socket_service_new()), bringForward_(std::make_shared<BringForward>(std::move(bringForward))) {
    GSocketAddress* address = runningClientAddress(storageKey);
    GError* error = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error)) {
        log(std::string("later starts on this storage cannot reach this client: ") + error->message);
        g_error_free(error);
    }
    g_object_unref(address);
    g_signal_connect(service_, "incoming", G_CALLBACK(&RunningClientListener::onIncoming), this);
    g_socket_service_start(service_);
}

RunningClientListener::~RunningClientListener() {
    g_signal_handlers_disconnect_by_data(service_, this);
    g_socket_service_stop(service_);
    // Frees the name at once, for the next launch on this storage in this process.
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
}

int RunningClientListener::onIncoming(GSocketService*, void* connectionObject, void*, void* data) {
    auto* self = static_cast<RunningClientListener*>(data);
    auto* connection = G_SOCKET_CONNECTION(connectionObject);
    if (!peerIsThisUser(connection)) {
        log("a start of another user was not let bring the window forward");
        return TRUE;  // the service drops the connection
    }
    GDataInputStream* stream = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)));
    auto* start = new LaterStart{G_SOCKET_CONNECTION(g_object_ref(connection)), self->bringForward_};
    g_data_input_stream_read_line_async(stream, G_PRIORITY_DEFAULT, nullptr, &onLaterStartLine, start);
    return TRUE;
}

std::string activationTokenOfThisStart() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token) return token;
    return {};
}

bool bringRunningClientForward(const StorageInUse& inUse, const std::string& activationToken, std::string* error) {
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = runningClientAddress(inUse.key());
    GError* failure = nullptr;
    std::string refusal;
    GSocketConnection* connection = nullptr;
    const auto giveUpAt = std::chrono::steady_clock::now() + kStartingWait;
    for (;;) {
        connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &failure);
        if (connection || !g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) break;
        // No one listens yet: the holder of the storage may still be starting.
        if (!StorageLock::isHeld(inUse.storageDir())) {
            refusal = "it ended before it answered";
            break;
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            refusal = "it did not listen within a minute";
            break;
        }
        g_clear_error(&failure);
        std::this_thread::sleep_for(kConnectPause);
    }
    // The name is anyone's to take: the activation token goes to no other user's process.
    if (connection && !peerIsThisUser(connection)) {
        refusal = "a process of another user listens in its place";
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
        g_clear_object(&connection);
    }
    bool sent = false;
    if (connection) {
        const std::string line = activationToken + "\n";
        sent = g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), line.data(),
                                         line.size(), nullptr, nullptr, &failure) &&
               g_io_stream_close(G_IO_STREAM(connection), nullptr, &failure);
        g_object_unref(connection);
    }
    if (!sent && error) {
        if (!refusal.empty()) *error = refusal;
        else *error = failure ? failure->message : "the running client did not take the request";
    }
    g_clear_error(&failure);
    g_object_unref(address);
    g_object_unref(client);
    return sent;
}

}  // namespace platform::gtk
