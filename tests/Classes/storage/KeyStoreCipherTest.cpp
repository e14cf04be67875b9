/*
 * Checks a cipher whose key lives in a file: protect turns text into a marked form and reveal
 * turns it back. Both signal failure with an empty string, so the tests compare against "" instead
 * of expecting exceptions. Each test gets its own temporary directory for its key files.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "storage/KeyStoreCipher.h"

namespace {

class KeyStoreCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tarvelo_cipher_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // then holds the real directory name.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_;
};

}  // namespace

TEST_F(KeyStoreCipherTest, ProtectsAndRevealsWithAPrivateKeyFile) {
    KeyStoreCipher cipher(dir_ + "key");
    std::string sealed = cipher.protect("1234567890");
    ASSERT_TRUE(KeyStoreCipher::isProtected(sealed));
    EXPECT_EQ(sealed.find("1234567890"), std::string::npos);
    EXPECT_NE(sealed.find_first_not_of("0123456789"), std::string::npos);
    // Sealing the same text twice must differ, so equal secrets cannot be matched by their stored
    // form.
    EXPECT_NE(cipher.protect("1234567890"), sealed);
    EXPECT_EQ(cipher.reveal(sealed), "1234567890");

    struct stat info {};
    ASSERT_EQ(stat((dir_ + "key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // Another instance on the same key file (a later run) reads what this one wrote.
    EXPECT_EQ(KeyStoreCipher(dir_ + "key").reveal(sealed), "1234567890");
    EXPECT_EQ(KeyStoreCipher(dir_ + "other-key").reveal(sealed), "");
}

TEST_F(KeyStoreCipherTest, TamperedTextRevealsNothingAndClearTextPassesThrough) {
    KeyStoreCipher cipher(dir_ + "key");
    std::string sealed = cipher.protect("token");
    std::string flipped = sealed;
    // Picks a letter that surely differs: 'A' becomes 'B', and anything else becomes 'A'.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    const std::string tampered[] = {flipped, sealed.substr(0, sealed.size() - 4), "ks1:", "ks1:!!!!",
                                    "ks1:AAAA"};
    for (const std::string& text : tampered) {
        EXPECT_EQ(cipher.reveal(text), "") << text;
    }
    EXPECT_EQ(cipher.reveal("clear-from-older-file"), "clear-from-older-file");
    EXPECT_EQ(cipher.protect(""), "");
}

TEST_F(KeyStoreCipherTest, NoKeyStoreMeansNoProtectedText) {
    KeyStoreCipher missingDir(dir_ + "no/such/dir/key");
    EXPECT_EQ(missingDir.protect("secret"), "");
    // Four bytes cannot supply the 32-byte key measured in the first test, so protect refuses.
    std::ofstream(dir_ + "short") << "tiny";
    EXPECT_EQ(KeyStoreCipher(dir_ + "short").protect("secret"), "");
}
