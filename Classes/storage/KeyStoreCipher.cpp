/*
 * Encrypts short texts with AES-256-GCM into prefixed base64 text, and reverses that. protect()
 * and reveal() both obtain the key from loadKey(), which creates the key file on first use, reads
 * it otherwise, and caches the result under a mutex. The sealed bytes are laid out as nonce,
 * cipher text, tag, and both directions depend on that order. Every failure in either direction
 * comes back as an empty string.
 */
#include "storage/KeyStoreCipher.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Files.h"

namespace {

// 12 bytes is OpenSSL's default nonce length for GCM, so no call sets it. Changing either length
// would also make text already stored unreadable.
constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    // Every started group of 3 bytes becomes 4 characters, so 33 bytes give 44. EVP_EncodeBlock
    // also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

bool base64Decode(const std::string& text, std::vector<unsigned char>& bytes) {
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    bytes.assign(3 * text.size() / 4, 0);
    int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        return false;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: "TWE="
    // decodes to 3 bytes, of which 2 are kept.
    size_t padding = 0;
    if (text[text.size() - 1] == '=') {
        ++padding;
        if (text[text.size() - 2] == '=') {
            ++padding;
        }
    }
    bytes.resize(static_cast<size_t>(written) - padding);
    return true;
}

bool readWhole(int fd, unsigned char* out, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::read(fd, out + done, length - done);
        if (n <= 0) {
            // A read interrupted by a signal is retried; a result of 0 means the file ended too
            // early and fails.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // One more read must find the end of the file, so a key file that is too long is rejected like
    // one that is too short.
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;
}

bool writeWhole(int fd, const unsigned char* data, size_t length) {
    size_t done = 0;
    while (done < length) {
        // write may accept fewer bytes than asked, so each round continues from what is already
        // done.
        ssize_t n = ::write(fd, data + done, length - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

KeyStoreCipher* KeyStoreCipher::sharedCipher() {
    static KeyStoreCipher cipher;
    return &cipher;
}

KeyStoreCipher::KeyStoreCipher(const std::string& keyFilePath) : keyFilePath_(keyFilePath) {}

std::string KeyStoreCipher::keyFilePath() const {
    return keyFilePath_.empty() ? eng::Files::instance()->writableDir() + kKeyFileName : keyFilePath_;
}

bool KeyStoreCipher::isProtected(const std::string& text) {
    // compare() clamps the range to the text's length, so text shorter than the prefix simply
    // compares unequal.
    return text.compare(0, std::strlen(kProtectedPrefix), kProtectedPrefix) == 0;
}

bool KeyStoreCipher::loadKey(Key& key) const {
    std::string path = keyFilePath();
    // The lock covers file creation as well, so threads sharing this cipher cannot read a key file
    // that another of them is still writing.
    std::lock_guard<std::mutex> lock(mutex_);
    // The cached key counts only for the path it was loaded from, because the writable directory
    // is looked up again on each call.
    if (!loadedPath_.empty() && loadedPath_ == path) {
        key = loadedKey_;
        return true;
    }
    Key fresh{};
    // O_EXCL joins the existence check and the creation in one step. An existing key is therefore
    // never overwritten, which would make all text protected with it impossible to reveal.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        bool ok = RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) == 1 &&
                  writeWhole(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
        ::close(fd);
        // An incomplete file left behind would be found by the next call and fail the length check
        // each time, so it is removed.
        if (!ok) {
            ::unlink(path.c_str());
            return false;
        }
    } else {
        // Only an already existing file leads on to reading; other errors, such as a missing
        // directory, end here.
        if (errno != EEXIST) {
            return false;
        }
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        bool ok = readWhole(fd, fresh.data(), fresh.size());
        ::close(fd);
        if (!ok) {
            return false;
        }
    }
    // The cache is filled only after the whole key was written or read, so a failed attempt is
    // tried afresh next time.
    loadedPath_ = path;
    loadedKey_ = fresh;
    key = fresh;
    return true;
}

std::string KeyStoreCipher::protect(const std::string& clearText) const {
    if (clearText.empty()) {
        return std::string();
    }
    Key key;
    if (!loadKey(key)) {
        return std::string();
    }
    // GCM adds no padding, so the size is known beforehand: 5 characters seal to 12 + 5 + 16 = 33
    // bytes.
    std::vector<unsigned char> sealed(kNonceLength + clearText.size() + kTagLength);
    // Each call needs a fresh nonce, since reusing one under the same key breaks GCM. Protecting
    // the same text twice therefore gives different results.
    if (RAND_bytes(sealed.data(), kNonceLength) != 1) {
        return std::string();
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), sealed.data() + kNonceLength, &length,
                          reinterpret_cast<const unsigned char*>(clearText.data()),
                          static_cast<int>(clearText.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), sealed.data() + kNonceLength + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            sealed.data() + kNonceLength + clearText.size()) != 1) {
        return std::string();
    }
    return std::string(kProtectedPrefix) + base64Encode(sealed);
}

std::string KeyStoreCipher::reveal(const std::string& storedText) const {
    if (!isProtected(storedText)) {
        return storedText;
    }
    std::vector<unsigned char> sealed;
    // Anything under 28 bytes cannot hold a nonce and a tag, and would make the unsigned
    // subtraction for cipherLength wrap around.
    if (!base64Decode(storedText.substr(std::strlen(kProtectedPrefix)), sealed) ||
        sealed.size() < static_cast<size_t>(kNonceLength + kTagLength)) {
        return std::string();
    }
    Key key;
    if (!loadKey(key)) {
        return std::string();
    }
    size_t cipherLength = sealed.size() - kNonceLength - kTagLength;
    // The spare byte keeps the buffer non-empty when the cipher text has length 0.
    std::vector<unsigned char> clear(cipherLength + 1);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The tag must be set before EVP_DecryptFinal_ex, which checks it. Until that call returns 1
    // the bytes in clear are unauthenticated, so none of them are handed out on failure.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), clear.data(), &length, sealed.data() + kNonceLength,
                          static_cast<int>(cipherLength)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength,
                            sealed.data() + kNonceLength + cipherLength) != 1 ||
        EVP_DecryptFinal_ex(context.get(), clear.data() + length, &finalLength) != 1) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(clear.data()),
                       static_cast<size_t>(length + finalLength));
}
