/*
 * Answers password requests from two layers: a map in memory, filled by Store and KeepForSession
 * and read first by Lookup, and the desktop's Secret Service, reached through libsecret.
 * DesktopKeyring decides whether the second layer is used: it probes the session bus once and
 * remembers the answer in the shared State until Reset. The bus and keyring calls are synchronous,
 * so the calling thread waits for them. Failures are logged and end as false or an empty result,
 * and the copy in memory still works.
 */
#include "engine/Keyring.h"

#include "engine/Log.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace edgefall {
namespace {

constexpr const char* SECRETS_NAME = "org.freedesktop.secrets";
constexpr int BUS_TIMEOUT_MS = 500;

struct State {
    bool desktopEnabled = true;
    int desktop = -1; // -1 not asked yet, 0 none, 1 there
    bool toldNone = false;
    // Keyed by (address, user). Store writes here even when the keyring takes the password too, so
    // later lookups in this run need no bus call.
    std::map<std::pair<std::string, std::string>, std::string> session;
};

State& state() {
    static State s;
    return s;
}

// The attribute names must match those passed to the store, lookup and clear calls, and the null
// name ends the list. With SECRET_SCHEMA_NONE the schema's name is part of the match as well.
const SecretSchema* Schema() {
    static const SecretSchema schema = {Keyring::SCHEMA,
                                        SECRET_SCHEMA_NONE,
                                        {{"address", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Takes one of two bus methods, whose shapes differ: NameHasOwner sends the name and gets a
// boolean, the other sends nothing and gets a list of strings to search. An error or a wait past
// BUS_TIMEOUT_MS counts as "no".
bool BusHasName(GDBusConnection* bus, const char* method) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        std::string_view(method) == "NameHasOwner" ? g_variant_new("(s)", SECRETS_NAME) : nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr, &error);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    if (std::string_view(method) == "NameHasOwner") {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned;
    } else {
        GVariantIter* names = nullptr;
        const char* name = nullptr;
        // "&s" lends each string from the reply, so name is not freed; the iterator is, and the
        // reply must outlive the loop.
        g_variant_get(reply, "(as)", &names);
        while (g_variant_iter_next(names, "&s", &name))
            if (std::string_view(name) == SECRETS_NAME) found = true;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return found;
}

// Asked once: a session bus (never started for us: no address, no keyring) with the Secret
// Service on it or startable. The keyring's own calls can wait long for a name nobody owns.
bool DesktopKeyring() {
    auto& s = state();
    if (!s.desktopEnabled) return false;
    if (s.desktop < 0) {
        // Set before asking, so each way of failing below leaves "none" and the bus is not asked
        // again before Reset.
        s.desktop = 0;
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address && *address) {
            GError* error = nullptr;
            if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
                // A service that is not running may still be startable on demand, hence the second
                // question when the name has no owner.
                s.desktop = BusHasName(bus, "NameHasOwner") || BusHasName(bus, "ListActivatableNames");
                g_object_unref(bus);
            }
            g_clear_error(&error);
        }
    }
    if (!s.desktop && !s.toldNone) {
        s.toldNone = true;
        Log::Info("No desktop keyring: the cloud password is kept for this session only");
    }
    return s.desktop == 1;
}

// Takes over the error and frees it; the caller's pointer must not be used afterwards. A null
// error is logged as "unknown".
void Failed(const char* what, GError* error) {
    Log::Warning(std::string("Keyring: ") + what + " failed: " + (error ? error->message : "unknown"));
    g_clear_error(&error);
}

} // namespace

bool Keyring::Store(std::string_view address, std::string_view user, std::string_view password) {
    auto& s = state();
    // Memory first: whatever the keyring answers, Lookup finds the new password in this run.
    s.session[{std::string(address), std::string(user)}] = std::string(password);
    if (!DesktopKeyring()) return false;
    // libsecret wants null-terminated strings, which a string_view does not promise, hence the
    // copies.
    const std::string a(address), u(user), p(password);
    const std::string label = "Edgefall cloud save (" + u + " at " + a + ")";
    GError* error = nullptr;
    const bool ok =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), p.c_str(), nullptr,
                                   &error, "address", a.c_str(), "user", u.c_str(), nullptr);
    if (!ok) Failed("storing the password", error);
    return ok;
}

// Hides a password the keyring may hold for the same pair, since Lookup reads memory first; the
// keyring's entry stays unchanged.
void Keyring::KeepForSession(std::string_view address, std::string_view user, std::string_view password) {
    state().session[{std::string(address), std::string(user)}] = std::string(password);
}

std::optional<std::string> Keyring::Lookup(std::string_view address, std::string_view user) {
    auto& s = state();
    if (auto it = s.session.find({std::string(address), std::string(user)}); it != s.session.end())
        return it->second;
    if (!DesktopKeyring()) return std::nullopt;
    const std::string a(address), u(user);
    GError* error = nullptr;
    // A null result without an error means that no entry matched; the caller gets nullopt in both
    // cases. A password found here is not added to the session map, so the next Lookup asks the
    // keyring again.
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "address", a.c_str(), "user",
                                               u.c_str(), nullptr);
    if (error) Failed("reading the password", error);
    if (!found) return std::nullopt;
    std::string password(found);
    secret_password_free(found);
    return password;
}

void Keyring::Clear(std::string_view address, std::string_view user) {
    auto& s = state();
    s.session.erase({std::string(address), std::string(user)});
    if (!DesktopKeyring()) return;
    const std::string a(address), u(user);
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "address", a.c_str(), "user", u.c_str(), nullptr);
    // The call's boolean is also false when there was nothing to remove, so the error alone tells
    // a failure.
    if (error) Failed("clearing the password", error);
}

void Keyring::SetDesktopEnabled(bool enabled) {
    state().desktopEnabled = enabled;
}

// Leaves desktopEnabled as it was: a keyring switched off stays off.
void Keyring::Reset() {
    auto& s = state();
    s.session.clear();
    s.desktop = -1;
    s.toldNone = false;
}

} // namespace edgefall
