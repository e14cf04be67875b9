#include <gtest/gtest.h>

#include "Classes/storage/StorageTestSupport.h"
#include "account/PasswordCache.h"
#include "storage/KeyStoreCipher.h"
#include "storage/ProfileDTO.h"
#include "storage/UsersDAO.h"

namespace {

class PasswordCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileDTO profile;
        profile.username = "ana";
        ASSERT_TRUE(users.insertUser(profile));
    }
    std::string stored() { return users.getUser("ana").getCachedPassword(); }

    WritableScratch dir;
    UsersDAO users;
};

TEST_F(PasswordCacheTest, SavedPasswordIsStoredProtectedAndReadBack) {
    ASSERT_TRUE(PasswordCache::save("ana", "pw1 ñ"));
    EXPECT_TRUE(KeyStoreCipher::isProtected(stored()));
    EXPECT_EQ(std::string::npos, stored().find("pw1"));
    EXPECT_FALSE(PasswordCache::isPlainForm(stored()));
    EXPECT_EQ("pw1 ñ", PasswordCache::read("ana"));
}

TEST_F(PasswordCacheTest, LegacyPlainFormIsReadAndSavedAgainProtected) {
    // "pw1" is "cHcx" in Base64: c=099 H=072 c=099 x=120.
    ASSERT_TRUE(users.getUser("ana").setCachedPassword("099072099120"));
    EXPECT_EQ("pw1", PasswordCache::read("ana"));
    EXPECT_TRUE(KeyStoreCipher::isProtected(stored()));
    EXPECT_EQ("pw1", PasswordCache::read("ana"));
}

TEST_F(PasswordCacheTest, UnreadableValuesReadAsEmptyAndAreLeftAlone) {
    const std::string protectedText = KeyStoreCipher::sharedCipher()->protect("secret");
    std::string tampered = protectedText;
    // A character well inside the Base64 text, whose every bit counts.
    char& c = tampered[std::string(KeyStoreCipher::kProtectedPrefix).size() + 8];
    c = c == 'A' ? 'B' : 'A';
    const std::string values[] = {
        tampered,        // does not authenticate
        "hello",         // clear text is never taken for a password
        "1234",          // digits, but not groups of three
        "999072099120",  // a group above one byte
        "099072099",     // "cHc" is not Base64
        "ks1:not-base64",
    };
    for (const std::string& value : values) {
        ASSERT_TRUE(users.getUser("ana").setCachedPassword(value));
        EXPECT_EQ("", PasswordCache::read("ana")) << value;
        EXPECT_EQ(value, stored());
    }
}

TEST_F(PasswordCacheTest, NothingIsSavedForUnknownUsersOrEmptyPasswords) {
    EXPECT_FALSE(PasswordCache::save("nobody", "pw"));
    EXPECT_FALSE(users.existsUser("nobody"));
    EXPECT_EQ("", PasswordCache::read("nobody"));

    ASSERT_TRUE(PasswordCache::save("ana", "kept"));
    EXPECT_FALSE(PasswordCache::save("ana", ""));
    EXPECT_EQ("kept", PasswordCache::read("ana"));
}

}  // namespace
