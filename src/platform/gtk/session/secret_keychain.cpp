#include "platform/gtk/session/secret_keychain.h"

#include <string>
#include <utility>

#include <gio/gio.h>
#include <libsecret/secret.h>

#include "platform/gtk/session/desktop_buses.h"
#include "platform/runtime/log.h"
#include "platform/storage/file_keychain.h"
#include "platform/storage/keychain_move.h"

namespace platform::gtk {

namespace {

const SecretSchema kSchema = {
    "org.vorn.tarnu.Keychain",
    SECRET_SCHEMA_NONE,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
};

// The error's message may name the item's attributes but never its secret.
void logFailure(const char* what, GError* error) {
    log(std::string("keychain: ") + what + " failed: " + (error ? error->message : "unknown"));
    if (error) g_error_free(error);
}

// What starts without the Secret Service kept in the file joins it, so that the client finds one
// keychain whichever start wrote it. The lines give counts only, never a key's value.
void moveFileIntoSecretService(const std::filesystem::path& file, Keychain& secretService) {
    FileKeychain fileKeychain(file);
    const KeychainMove move = moveFileEntriesInto(fileKeychain, secretService);
    if (move.moved > 0)
        log("keychain: entries moved from the private file into the Secret Service: " + std::to_string(move.moved));
    if (move.differing > 0)
        log("keychain: entries the private file and the Secret Service hold differently: " +
            std::to_string(move.differing) + " (the Secret Service's are used, the file's stay for starts without it)");
    if (move.failed > 0)
        log("keychain: entries not moved from the private file into the Secret Service, kept in the file: " +
            std::to_string(move.failed));
}

}  // namespace

SecretKeychain::SecretKeychain(std::string service) : service_(std::move(service)) {}

std::optional<std::string> SecretKeychain::get(const std::string& key) {
    KeychainLookup found = lookup(key);
    if (found.status != KeychainLookup::Status::found) return std::nullopt;
    return std::move(found.value);
}

KeychainLookup SecretKeychain::lookup(const std::string& key) {
    const KeychainLookup kUnreadable{KeychainLookup::Status::unreadable, {}};
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(&kSchema, nullptr, &error, "service", service_.c_str(), "key",
                                               key.c_str(), nullptr);
    if (error) {
        logFailure("lookup", error);
        return kUnreadable;
    }
    if (value) {
        KeychainLookup found{KeychainLookup::Status::found, value};
        secret_password_free(value);
        return found;
    }
    // No value: absent, or locked still. A search without unlocking lists locked items too and
    // prompts no one.
    GList* items = secret_password_search_sync(&kSchema, SECRET_SEARCH_NONE, nullptr, &error, "service",
                                               service_.c_str(), "key", key.c_str(), nullptr);
    const bool held = items != nullptr;
    g_list_free_full(items, g_object_unref);
    if (error) {
        logFailure("search", error);
        return kUnreadable;
    }
    if (held) {
        log("keychain: lookup failed: the item is locked");
        return kUnreadable;
    }
    return {};
}

bool SecretKeychain::set(const std::string& key, const std::string& value) {
    GError* error = nullptr;
    std::string label = service_ + ": " + key;
    gboolean stored =
        secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "service", service_.c_str(), "key", key.c_str(), nullptr);
    if (error) {
        logFailure("store", error);
        return false;
    }
    return stored;
}

bool SecretKeychain::remove(const std::string& key) {
    GError* error = nullptr;
    secret_password_clear_sync(&kSchema, nullptr, &error, "service", service_.c_str(), "key", key.c_str(), nullptr);
    if (error) {
        logFailure("clear", error);
        return false;
    }
    return true;  // absent afterwards, whether or not it was there
}

bool secretServiceAnswers() {
    // Without a session bus GIO would try to autolaunch one; there is then no Secret Service anyway.
    if (!sessionBusExpected()) return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

std::unique_ptr<Keychain> openDesktopKeychain(const std::string& service, const std::filesystem::path& fallbackFile) {
    // Nothing tells whether an earlier start kept values in the Secret Service; the line says they
    // may be missed, which explains a guest button that makes a new account, say.
    constexpr const char* kFileStart =
        "using a private file (what the Secret Service holds is not read at this start; the file's entries "
        "move into it at the next start that has one)";
    if (!sessionBusExpected()) {
        log(std::string("keychain: no session bus; ") + kFileStart);
        return std::make_unique<FileKeychain>(fallbackFile);
    }
    if (!secretServiceAnswers()) {
        log(std::string("keychain: no Secret Service answers; ") + kFileStart);
        return std::make_unique<FileKeychain>(fallbackFile);
    }
    log("keychain: Secret Service");
    auto keychain = std::make_unique<SecretKeychain>(service);
    moveFileIntoSecretService(fallbackFile, *keychain);
    return keychain;
}

}  // namespace platform::gtk
