#pragma once

#include <array>
#include <mutex>
#include <string>

// Protects small secrets (cached passwords, access tokens) at rest with AES-256-GCM. The key comes
// from the platform key store; on the desktop that is a random per-install key file in the writable
// directory, readable by the owner only and created on first use.
//
// Protected text is the prefix "ks1:" followed by base64 of nonce, cipher text and tag, so it can
// never be mistaken for clear text made of digits, and any change to it fails to reveal.
class KeyStoreCipher {
public:
    static constexpr const char* kProtectedPrefix = "ks1:";
    static constexpr const char* kKeyFileName = "keystore.key";

    // The cipher of the key file in the engine's writable directory.
    static KeyStoreCipher* sharedCipher();

    // An empty path means the key file in the engine's writable directory, looked up at each use.
    explicit KeyStoreCipher(const std::string& keyFilePath = std::string());

    // "" for "" and on any failure (no key store, no randomness).
    std::string protect(const std::string& clearText) const;
    // The clear text of protected text; text without the prefix is clear text stored by an older
    // version and comes back unchanged. "" when protected text does not authenticate.
    std::string reveal(const std::string& storedText) const;
    static bool isProtected(const std::string& text);

private:
    using Key = std::array<unsigned char, 32>;
    bool loadKey(Key& key) const;
    std::string keyFilePath() const;

    std::string keyFilePath_;
    mutable std::mutex mutex_;
    mutable std::string loadedPath_;
    mutable Key loadedKey_{};
};
