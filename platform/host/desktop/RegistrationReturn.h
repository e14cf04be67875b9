#pragma once

#include <string>

// The address a registration page goes to when an account has been made: the app's own scheme,
// "mundotarvelo" or "zoroderereza" (either case), host "register", with the new account's name and
// password in the query parameters "username" and "password" (percent-encoded, '+' for a space), as the
// registration address's user_properties names them. Addresses come from pages: anything else is
// refused.
class RegistrationReturn {
public:
    // Whether `url` goes to the registration return (whatever its query holds).
    static bool matches(const std::string& url);
    // The name and password a registration return carries; false (and both emptied) when it is not one,
    // or either is missing, empty, or decodes to a NUL or a line break.
    static bool credentials(const std::string& url, std::string& username, std::string& password);
    // Whether an address the app opens expects that return: its callback_url parameter goes to it.
    static bool asksForReturn(const std::string& url);

    // The value of the query parameter `name` of `url`, percent-decoded; false when absent or when its
    // escapes are malformed.
    static bool queryValue(const std::string& url, const std::string& name, std::string& value);
};
