/*
 * Checks how a navigated address yields a user name and password, and which page addresses ask for
 * such a return. The first test runs a table of accepted and refused addresses, the second covers
 * the callback_url query, and the last feeds the stored corpus through feedRegistrationReturn,
 * which aborts on a broken rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/desktop/RegistrationReturn.h"
#include "platform/host/fuzz/FeedRegistrationReturn.h"
#include "support/FuzzCorpus.h"

namespace {

// The accepted rows show the scheme matched without regard to case, a slash allowed after the
// host, either parameter order, and the fragment cut off. Values are split before decoding, so
// x%26y becomes x&y rather than two parameters, and + becomes a space.
TEST(RegistrationReturnTest, OnlyTheRegisterHostOfEitherSchemeGivesTheAccount) {
    const struct {
        std::string url;
        bool taken;
        std::string username;
        std::string password;
    } cases[] = {
        {"mundotarvelo://register?username=nico&password=p%C3%A1s+1", true, "nico", "p\xC3\xA1s 1"},
        {"ZORODEREREZA://register/?password=x%26y&username=lu#end", true, "lu", "x&y"},
        {"zoroderereza://register?username=nico", false, "", ""},
        {"mundotarvelo://register?username=&password=p", false, "", ""},
        {"mundotarvelo://registered?username=a&password=b", false, "", ""},
        {"mundotarvelo://register.example?username=a&password=b", false, "", ""},
        {"http://register?username=a&password=b", false, "", ""},
        {"mundotarvelo://register?username=a%0Ab&password=p", false, "", ""},
        {"mundotarvelo://register?username=a&password=%2", false, "", ""},
    };
    for (const auto& c : cases) {
        // Both strings start filled, so a refused address passes only if credentials empties them.
        std::string username = "old";
        std::string password = "old";
        EXPECT_EQ(RegistrationReturn::credentials(c.url, username, password), c.taken) << c.url;
        EXPECT_EQ(username, c.username) << c.url;
        EXPECT_EQ(password, c.password) << c.url;
    }
    EXPECT_TRUE(RegistrationReturn::matches("zoroderereza://register"));
}

TEST(RegistrationReturnTest, TheRegistrationAddressAsksForTheReturnAndOtherPagesDoNot) {
    EXPECT_TRUE(RegistrationReturn::asksForReturn(
        "http://127.0.0.1:8/sitio/inicio/registro.html?utm_source=app&utm_medium=registro&tarvelo_partner=app"
        "&callback_url=mundotarvelo://register&user_properties=[\"username\",\"password\"]"));
    EXPECT_TRUE(
        RegistrationReturn::asksForReturn("http://x.test/r?callback_url=zoroderereza%3A%2F%2Fregister"));
    EXPECT_FALSE(RegistrationReturn::asksForReturn("http://x.test/r?callback_url=http://evil.test/"));
    EXPECT_FALSE(RegistrationReturn::asksForReturn("http://x.test/inicio/padres-ingreso.html"));
}

TEST(RegistrationReturnFuzzSeeds, EverySeedIsReadWithoutHarm) {
    EXPECT_GE(fuzzsupport::feedCorpus(TARVELO_REGISTRATION_RETURN_FUZZ, &feedRegistrationReturn), 6u);
}

}  // namespace
