/*
 * Reads any bytes as an address and aborts if accepted credentials are empty or hold a forbidden
 * character, or if a refusal leaves either string filled.
 */
#include "platform/host/fuzz/FeedRegistrationReturn.h"

#include <cstdlib>
#include <string>

#include "host/desktop/RegistrationReturn.h"

void feedRegistrationReturn(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    std::string username;
    std::string password;
    if (RegistrationReturn::credentials(url, username, password)) {
        for (const std::string& value : {username, password}) {
            // The length 3 is needed because the set begins with a NUL.
            if (value.empty() || value.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
                std::abort();
            }
        }
    } else if (!username.empty() || !password.empty()) {
        std::abort();
    }
    (void)RegistrationReturn::asksForReturn(url);
}
