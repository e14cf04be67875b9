/*
 * Compares AccessControl with a table of requirements per feature. The first test walks through
 * users, languages and connection states and checks verifyAccess() against expected(), a small
 * model of the rules; the others check which dialogs handleResult() shows and follow one feature
 * from decision to dialog. The language comes from a provider each test installs, the connection
 * from the fixture's `connected` flag.
 */
#include <gtest/gtest.h>

#include "Classes/account/AccountTestSupport.h"
#include "account/AccessControl.h"

namespace {

using accounttest::AccountFixture;

// The requirements per feature: logged-in session, not in Portuguese, Argentine location, connection.
struct Needs {
    // The rows below fill these by position: {1, 0, 0, 1} needs a session and a connection.
    bool session, notPortuguese, argentina, connection;
};
const std::map<int, Needs> kTable = {
    {0, {0, 0, 0, 1}},  {9, {0, 0, 0, 1}},  {14, {0, 0, 0, 1}}, {18, {0, 0, 0, 1}}, {1, {1, 0, 0, 1}},
    {2, {1, 0, 0, 1}},  {3, {1, 1, 1, 1}},  {4, {0, 0, 0, 1}},  {11, {0, 0, 0, 1}}, {5, {1, 0, 0, 0}},
    {17, {1, 0, 0, 0}}, {6, {0, 1, 1, 1}},  {7, {0, 1, 0, 0}},  {16, {0, 1, 0, 0}}, {8, {0, 1, 0, 1}},
    {10, {0, 1, 0, 1}}, {12, {0, 1, 0, 1}}, {13, {0, 1, 0, 1}}, {15, {0, 1, 0, 1}},
};

enum class Who { kNobody, kAnonymous, kUserInArgentina, kUserElsewhere };

class AccessControlTest : public AccountFixture {
protected:
    void TearDown() override {
        // The provider refers to a string local to the test body, which is gone by now, so it is
        // removed before the base class winds down the account code.
        AccessControl::setLanguageCodeProvider(nullptr);
        AccountFixture::TearDown();
    }
    // Ends the previous session first, so kNobody needs no further step.
    void become(Who who) {
        SessionManager::instance()->endSession();
        if (who == Who::kAnonymous) {
            SessionManager::startAnonymousSession();
        } else if (who != Who::kNobody) {
            LoginDTO record;
            record.profile.username = "ana";
            record.accessToken = "t";
            record.startedLocation = who == Who::kUserInArgentina ? 1 : 0;
            // A failed assertion here leaves only this helper, not the calling test.
            ASSERT_NE(nullptr, SessionManager::startSession(record));
        }
    }
    // The order of the checks is part of the rule, since the first unmet requirement decides.
    // Feature 3 offline in Spanish gives kResultLocationUnconfirmed for a user elsewhere, not
    // kResultNoConnection; for an anonymous user it gives kResultNeedsSession, because an
    // anonymous session does not count as logged in.
    static AccessControl::Result expected(const Needs& needs, Who who, bool portuguese, bool online) {
        const bool loggedIn = who == Who::kUserInArgentina || who == Who::kUserElsewhere;
        if (needs.session && !loggedIn) {
            return AccessControl::kResultNeedsSession;
        }
        if (needs.notPortuguese && portuguese) {
            return AccessControl::kResultNotInLanguage;
        }
        if (needs.argentina && who != Who::kUserInArgentina) {
            return AccessControl::kResultLocationUnconfirmed;
        }
        if (needs.connection && !online) {
            return AccessControl::kResultNoConnection;
        }
        return AccessControl::kResultAllowed;
    }
};

TEST_F(AccessControlTest, EveryFeatureFollowsItsRowInBothLanguagesOnlineAndOffline) {
    // A feature number listed twice would collapse into one map entry; the count reveals that.
    ASSERT_EQ(19u, kTable.size());
    std::string language = "es";
    // Captured by reference, so assigning `language` in the loop switches the language without a
    // new provider.
    AccessControl::setLanguageCodeProvider([&language] { return language; });
    for (Who who : {Who::kNobody, Who::kAnonymous, Who::kUserInArgentina, Who::kUserElsewhere}) {
        become(who);
        for (bool portuguese : {false, true}) {
            language = portuguese ? "pt" : "es";
            for (bool online : {true, false}) {
                connected = online;
                for (const auto& [feature, needs] : kTable) {
                    EXPECT_EQ(expected(needs, who, portuguese, online), AccessControl::verifyAccess(feature))
                        << "feature " << feature << " who " << static_cast<int>(who) << " pt " << portuguese
                        << " online " << online;
                }
                // Numbers outside the table are allowed for everyone, even offline.
                EXPECT_EQ(AccessControl::kResultAllowed, AccessControl::verifyAccess(19));
                EXPECT_EQ(AccessControl::kResultAllowed, AccessControl::verifyAccess(40));
            }
        }
    }
}

TEST_F(AccessControlTest, EachRefusalShowsItsDialog) {
    struct Case {
        AccessControl::Result result;
        std::vector<std::string> shown;
    };
    // An unconfirmed location is refused without a dialog, hence its empty list.
    const Case cases[] = {
        {AccessControl::kResultNoConnection, {"no-connection"}},
        {AccessControl::kResultNeedsSession, {"no-session"}},
        {AccessControl::kResultNotInLanguage, {"message 1: Contenido no disponible para tu país"}},
        {AccessControl::kResultLocationUnconfirmed, {}},
        {AccessControl::kResultOtherLocation, {"message 1: Contenido exclusivo en Argentina"}},
    };
    for (const Case& c : cases) {
        presenter.shown.clear();
        EXPECT_FALSE(AccessControl::handleResult(c.result, nullptr));
        EXPECT_EQ(c.shown, presenter.shown) << c.result;
    }
    presenter.shown.clear();
    EXPECT_TRUE(AccessControl::handleResult(AccessControl::kResultAllowed, nullptr));
    EXPECT_TRUE(presenter.shown.empty());
}

// The row of feature 7 asks only for a language other than Portuguese. Being offline without a
// session therefore changes nothing, and switching the language alone turns the refusal into
// permission.
TEST_F(AccessControlTest, FeatureSevenIsRefusedInPortugueseAndAllowedOfflineInSpanish) {
    std::string language = "pt";
    AccessControl::setLanguageCodeProvider([&language] { return language; });
    connected = false;
    EXPECT_FALSE(AccessControl::handleResult(AccessControl::verifyAccess(7), nullptr));
    EXPECT_EQ(std::vector<std::string>{"message 1: Contenido no disponible para tu país"}, presenter.shown);
    language = "es";
    EXPECT_EQ(AccessControl::kResultAllowed, AccessControl::verifyAccess(7));
}

}  // namespace
