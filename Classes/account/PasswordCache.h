#pragma once

#include <string>

// The password that automatic login needs, kept in the user's row protected with the key-store
// cipher. Values stored by older versions in the plain form (groups of three decimal digits, each a
// character code, together Base64 text of the password) are still read, and saved again protected
// after a successful read; the plain form is never written.
class PasswordCache {
public:
    static constexpr std::size_t kPlainGroupWidth = 3;

    // Nothing happens for a user without a row or for an empty password.
    static bool save(const std::string& username, const std::string& password);
    // "" when the user has no row, nothing is cached, or the value cannot be read.
    static std::string read(const std::string& username);

    static bool isPlainForm(const std::string& stored);
    // "" when the value is not valid plain form.
    static std::string decodePlainForm(const std::string& stored);
};
