/*
 * Recognises the address that ends a registration and takes the new account's name and password
 * from its query. credentials() first checks the address with matches(), then has queryValue()
 * find and decode each parameter; asksForReturn() applies the same two steps the other way round,
 * to an address nested in a parameter.
 */
#include "host/desktop/RegistrationReturn.h"

#include <cctype>

namespace {

constexpr size_t kMaxLength = 8192;

std::string lower(std::string text) {
    for (char& c : text) {
        // tolower() is undefined for negative values, which a plain char above 127 may have.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Turns "%4a+b" into "J b". On a malformed escape it returns false, and `out` keeps what was
// decoded so far.
bool decode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 2 >= in.size()) {
                return false;
            }
            const int high = hexDigit(in[i + 1]);
            const int low = hexDigit(in[i + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace

bool RegistrationReturn::matches(const std::string& url) {
    if (url.size() > kMaxLength) {
        return false;
    }
    // Only this copy is lowered; the name and password are later read from the original address
    // with their case kept.
    const std::string text = lower(url);
    for (const char* scheme : {"mundotarvelo://register", "zoroderereza://register"}) {
        const std::string prefix = scheme;
        if (text.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The host ends there: "registered" or "register.example" are other places.
        return text.size() == prefix.size() || text[prefix.size()] == '/' || text[prefix.size()] == '?' ||
               text[prefix.size()] == '#';
    }
    return false;
}

bool RegistrationReturn::queryValue(const std::string& url, const std::string& name, std::string& value) {
    value.clear();
    const size_t question = url.find('?');
    if (question == std::string::npos || url.size() > kMaxLength) {
        return false;
    }
    const size_t hash = url.find('#', question);
    const std::string query =
        url.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        std::string key;
        // Without '=' the whole part is the name and its value is empty. The first parameter of
        // that name decides, even if its value fails to decode; a part whose name is malformed is
        // skipped.
        if (decode(pair.substr(0, equals), key) && key == name) {
            return decode(equals == std::string::npos ? std::string() : pair.substr(equals + 1), value);
        }
        start = end + 1;
    }
    return false;
}

bool RegistrationReturn::credentials(const std::string& url, std::string& username, std::string& password) {
    // The explicit length 3 is needed because the literal begins with a NUL, which would otherwise
    // end it at once.
    const bool found = matches(url) && queryValue(url, "username", username) &&
                       queryValue(url, "password", password) && !username.empty() && !password.empty() &&
                       username.find_first_of(std::string("\0\r\n", 3)) == std::string::npos &&
                       password.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
    if (!found) {
        username.clear();
        password.clear();
    }
    return found;
}

bool RegistrationReturn::asksForReturn(const std::string& url) {
    std::string callback;
    return queryValue(url, "callback_url", callback) && matches(callback);
}
