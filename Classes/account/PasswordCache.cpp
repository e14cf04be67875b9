/*
 * Stores a user's password in encrypted form in the user's row and reads it back. save encrypts
 * before writing, and read accepts two stored forms, decoding the older one through
 * decodePlainForm and passing the value to save again. Failures show up as false or an empty
 * string, so callers cannot tell their causes apart.
 */
#include "account/PasswordCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "storage/KeyStoreCipher.h"
#include "storage/UsersDAO.h"

namespace {

// Accepts whole groups of four characters with at most two '=' signs, which may stand only at the
// end.
bool isBase64Text(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    const std::size_t padAt = text.find('=');
    if (padAt != std::string::npos) {
        if (text.size() - padAt > 2 || text.find_first_not_of('=', padAt) != std::string::npos) {
            return false;
        }
    }
    const std::size_t end = padAt == std::string::npos ? text.size() : padAt;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '+' || c == '/'; });
}

std::string base64Decode(const std::string& text) {
    if (!isBase64Text(text)) {
        return std::string();
    }
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    const int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return std::string();
    }
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: "YWJjZA==" gives 6
    // bytes, less 2 for the padding, leaving "abcd".
    const std::size_t padding = static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '='));
    return std::string(out.begin(), out.begin() + (static_cast<std::size_t>(length) - padding));
}

}  // namespace

bool PasswordCache::isPlainForm(const std::string& stored) {
    return !stored.empty() && stored.size() % kPlainGroupWidth == 0 &&
           std::all_of(stored.begin(), stored.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Turns each three-digit group into one character and decodes the result: "089087074106" becomes
// "YWJj" and then "abc".
std::string PasswordCache::decodePlainForm(const std::string& stored) {
    if (!isPlainForm(stored)) {
        return std::string();
    }
    std::string base64;
    for (std::size_t at = 0; at < stored.size(); at += kPlainGroupWidth) {
        const int code = std::stoi(stored.substr(at, kPlainGroupWidth));
        // Three digits reach 999, but a character code must fit in one byte; a single larger group
        // rejects the whole value.
        if (code > 255) {
            return std::string();
        }
        base64.push_back(static_cast<char>(code));
    }
    return base64Decode(base64);
}

bool PasswordCache::save(const std::string& username, const std::string& password) {
    if (password.empty()) {
        return false;
    }
    UsersDAO users;
    UserDAO user = users.getUser(username);
    if (!user.isValid()) {
        return false;
    }
    const std::string stored = KeyStoreCipher::sharedCipher()->protect(password);
    if (stored.empty()) {
        return false;  // never fall back to the clear text
    }
    return user.setCachedPassword(stored);
}

std::string PasswordCache::read(const std::string& username) {
    UsersDAO users;
    UserDAO user = users.getUser(username);
    if (!user.isValid()) {
        return std::string();
    }
    const std::string stored = user.getCachedPassword();
    if (stored.empty()) {
        return std::string();
    }
    if (isPlainForm(stored)) {
        const std::string password = decodePlainForm(stored);
        if (!password.empty()) {
            // The result is not needed: if saving fails, the row keeps its old value, the password
            // is still returned, and the next read tries again.
            save(username, password);
        }
        return password;
    }
    // Anything else must authenticate as protected text; clear text never counts as a password.
    if (!KeyStoreCipher::isProtected(stored)) {
        return std::string();
    }
    return KeyStoreCipher::sharedCipher()->reveal(stored);
}
