#pragma once

#include <string>

// The request signer's digest. The key is the deployment's signing secret (DeploymentSettings).
class CryptoUtils {
public:
    static CryptoUtils* sharedInstance();

    // HMAC-SHA256 of `text` under the signing secret, as 64 upper-case hexadecimal digits; empty
    // when no secret is configured.
    std::string hmac_sha256(const std::string& text) const;

    static std::string hmacSha256Hex(const std::string& key, const std::string& text);
    // RFC 4648 standard alphabet with padding.
    static std::string base64Encode(const std::string& bytes);

private:
    CryptoUtils() = default;
};
