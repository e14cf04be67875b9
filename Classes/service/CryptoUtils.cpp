/*
 * Wraps OpenSSL's HMAC and Base64 encoder, reporting failure as an empty string. Only the instance
 * method depends on the deployment settings; the static ones work on their arguments alone.
 */
#include "service/CryptoUtils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

#include "service/DeploymentSettings.h"

CryptoUtils* CryptoUtils::sharedInstance() {
    static CryptoUtils instance;
    return &instance;
}

std::string CryptoUtils::hmac_sha256(const std::string& text) const {
    // Read on each call, so a newly loaded secret applies from the next digest on.
    const std::string secret = DeploymentSettings::sharedSettings()->signingSecret();
    if (secret.empty()) {
        return std::string();
    }
    return hmacSha256Hex(secret, text);
}

std::string CryptoUtils::hmacSha256Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length) == nullptr) {
        return std::string();
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA7 becomes "A7", and the 32 bytes of SHA-256 become 64 digits.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::string CryptoUtils::base64Encode(const std::string& bytes) {
    if (bytes.empty()) {
        return std::string();
    }
    // Four characters for each started group of three bytes, plus the terminating NUL that
    // EVP_EncodeBlock writes. Four bytes need 4 * 2 + 1 = 9, and `written` is then 8, without the
    // NUL.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    if (written < 0) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written));
}
