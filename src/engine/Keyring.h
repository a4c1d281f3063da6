#pragma once
// The cloud password, kept in the desktop keyring (Secret Service) under the server address and
// user name. Without a keyring on the session bus it is kept in memory for this run only; it is
// never written to a file or a log.
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

class Keyring final {
  public:
    // The keyring's schema: our own, so no other program's secrets are matched.
    static constexpr const char* SCHEMA = "io.github.edgefall.Edgefall.cloud";

    // True when the keyring took it; false when only this run keeps it.
    static bool Store(std::string_view address, std::string_view user, std::string_view password);
    // Kept for this run only, never in the desktop keyring (a password handed in by the caller's
    // environment).
    static void KeepForSession(std::string_view address, std::string_view user, std::string_view password);
    static std::optional<std::string> Lookup(std::string_view address, std::string_view user);
    static void Clear(std::string_view address, std::string_view user);

    // Off: the desktop keyring is not asked (tests keep off the developer's own keyring).
    static void SetDesktopEnabled(bool enabled);
    // Forgets the passwords this run keeps and asks the bus again on the next call.
    static void Reset();
};

} // namespace edgefall
