#include "economy/catalog/CatalogBuyer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "storage/UserDAO.h"

namespace {

using accounttest::AccountFixture;
using accounttest::RecordingSyncDelegate;

// Adds every outcome to a list instead of keeping the last one, so a second report for the same
// buy would be noticed. The missing gems become part of the text, as in "insufficient 465".
class RecordingBuyerDelegate : public CatalogBuyerDelegate {
public:
    void onCatalogBuyFinished(CatalogBuyer*) override { outcomes.push_back("finished"); }
    void onCatalogBuyInsufficientGems(CatalogBuyer*, unsigned long missing) override {
        outcomes.push_back("insufficient " + std::to_string(missing));
    }
    void onCatalogBuyError(CatalogBuyer*) override { outcomes.push_back("error"); }
    std::vector<std::string> outcomes;
};

CatalogItemDTO item(long id, long price) {
    CatalogItemDTO dto;
    dto.itemId = id;
    dto.name = "item " + std::to_string(id);
    dto.price = price;
    return dto;
}

class CatalogBuyerTest : public AccountFixture {
protected:
    // Returns null on failure instead of asserting, since GoogleTest's fatal assertions need a
    // function returning void; each caller checks the result. The cloud folder is linked with a
    // key made from the session's own access token.
    Session* logIn() {
        Session* session = SessionManager::startSession(login());
        if (session != nullptr) {
            session->getSynchronizer()->linkCloudFolder(cloudKey(session->getAccessToken()));
        }
        return session;
    }
    // Frames until an outcome arrives, then a few more so that a second one would show.
    bool runBuy(CatalogBuyer& buyer) {
        // False means that the buy did not start or that no outcome came in time, so tests that
        // expect a refusal at the start call buy() themselves.
        if (!buyer.buy()) {
            return false;
        }
        const bool ended = testframes::frameUntil([&] { return !delegate.outcomes.empty(); });
        for (int i = 0; i < 10; ++i) {
            eng::Stage::instance()->frame(1.f / 60.f);
        }
        return ended;
    }
    // Asks the service what it holds, so a purchase is checked there and not only in the app's own
    // records. Every call sends a new request.
    Json::Value inventory() {
        httphelper::Request request;
        httphelper::Response response;
        request.init(server.base() + "/__control/inventory/1001", {}, 10, httphelper::Request::kMethodGet);
        request.send(response);
        Json::Value answer;
        Json::Reader().parse(httphelper::charVectorToString(response.body), answer);
        return answer;
    }
    RecordingBuyerDelegate delegate;
};

TEST_F(CatalogBuyerTest, ABuyReportsTheGemsFirstThenBuysAndTakesThePriceFromTheBalance) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    // The starting balance from which the other figures in these tests follow: here 35 - 15 = 20
    // after the buy.
    ASSERT_DOUBLE_EQ(session->userDao()->getGems(), 35.0);
    CatalogBuyer buyer(&delegate, item(1234, 15));
    ASSERT_TRUE(runBuy(buyer));
    EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"finished"}));
    EXPECT_DOUBLE_EQ(session->userDao()->getGems(), 20.0);
    // Equal to the confirmed balance, so no pending transaction is left that would charge the
    // price a second time.
    EXPECT_EQ(session->appInventory()->availableGems(), 20u);
    ASSERT_EQ(inventory().size(), 1u);
    EXPECT_EQ(inventory()[0]["itemId"].asInt(), 1234);
    // The gem report of the synchronisation comes before the buy, which names the item as decimal text.
    std::vector<std::string> order;
    // Only the two kinds of request that matter for the order are kept; the control path used by
    // inventory() does not contain "/inventories" and so drops out.
    for (const Json::Value& r : server.requests()) {
        const std::string path = r["path"].asString();
        if (path.find("/monetizations") != std::string::npos ||
            path.find("/inventories") != std::string::npos) {
            // Cuts off the query. Without a '?' find gives npos, and substr then keeps the whole
            // path.
            order.push_back(r["method"].asString() + " " + path.substr(0, path.find('?')));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"PUT /es/api/profiles/me/monetizations",
                                               "POST /es/api/profiles/me/inventories"}));
    EXPECT_EQ(ServiceStandIn::body(sent("POST", "/inventories").back()), "{\"itemId\":\"1234\"}");
}

TEST_F(CatalogBuyerTest, AnItemPricedExactlyAtTheServiceBalanceIsBought) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    // 5 gems spent on this device reach the service first: 35 - 5 = 30, the lamp's price.
    ASSERT_TRUE(session->appInventory()->addGems(-5));
    CatalogBuyer buyer(&delegate, item(1235, 30));
    ASSERT_TRUE(runBuy(buyer));
    EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"finished"}));
    // 30 - 30 = 0: a balance equal to the price is enough, so the check must refuse only a smaller
    // one.
    EXPECT_DOUBLE_EQ(session->userDao()->getGems(), 0.0);
}

TEST_F(CatalogBuyerTest, AnItemDearerThanTheServiceBalanceIsRefusedWithTheMissingGemsAndNotBought) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    CatalogBuyer buyer(&delegate, item(1236, 500));
    ASSERT_TRUE(runBuy(buyer));
    // 500 - 35 = 465 gems are missing. The refusal comes before the purchase is posted, so the
    // service sees no buy and the balance stays.
    EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"insufficient 465"}));
    EXPECT_TRUE(sent("POST", "/inventories").empty());
    EXPECT_DOUBLE_EQ(session->userDao()->getGems(), 35.0);
}

TEST_F(CatalogBuyerTest, ABuyWhileASynchronisationRunsReportsItsErrorAtOnceAndOnlyOnce) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    RecordingSyncDelegate running;
    // Occupies the session's synchronizer first, so the buyer cannot start its own
    // synchronisation.
    ASSERT_TRUE(session->getSynchronizer()->synchronize(&running));
    {
        CatalogBuyer buyer(&delegate, item(1234, 15));
        // The error is reported inside this call, before it returns false; no frame has run when
        // the outcome is checked.
        EXPECT_FALSE(buyer.buy());
        EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"error"}));
    }
    ASSERT_TRUE(testframes::frameUntil([&] { return running.ended(); }));
    // The buyer was destroyed while this synchronisation ran, yet it finishes normally: a buyer
    // must not cancel a synchronisation it did not start.
    EXPECT_EQ(running.finished, 1);
    EXPECT_EQ(delegate.outcomes.size(), 1u);
    EXPECT_TRUE(sent("POST", "/inventories").empty());
}

TEST_F(CatalogBuyerTest, WithoutALoggedInSessionTheBuyFailsAtOnce) {
    CatalogBuyer noSession(&delegate, item(1234, 15));
    EXPECT_FALSE(noSession.buy());
    // An anonymous session exists but is not logged in, and must be refused in the same way as no
    // session at all.
    ASSERT_NE(SessionManager::startAnonymousSession(), nullptr);
    CatalogBuyer anonymous(&delegate, item(1234, 15));
    EXPECT_FALSE(anonymous.buy());
    EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"error", "error"}));
}

// Describes one request to spoil: the answer with this status and body replaces the normal one for
// the method and path. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct FailureCase {
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* body;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would print the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class CatalogBuyerFailureTest : public CatalogBuyerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CatalogBuyerFailureTest, AFailedStepEndsInTheBuyErrorAndLeavesTheBalanceAsTheServiceGaveIt) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(server.fault(fault(GetParam().method, GetParam().path, GetParam().status, GetParam().body)));
    CatalogBuyer buyer(&delegate, item(1234, 15));
    // The buy must start despite the fault, so the error has to arrive through the delegate on a
    // later frame.
    ASSERT_TRUE(runBuy(buyer));
    EXPECT_EQ(delegate.outcomes, (std::vector<std::string>{"error"}));
    const double gems = session->userDao()->getGems();
    // A refused step leaves 35. In the oversized case the service's answer itself was accepted and
    // stored, so 1e300 is the balance and only the buy fails.
    EXPECT_TRUE(gems == 35.0 || gems == 1e300) << gems;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CatalogBuyerFailureTest,
    ::testing::Values(FailureCase{"gem_report_refused", "PUT", "/es/api/profiles/me/monetizations", 500,
                                  "{}"},
                      FailureCase{"buy_refused", "POST", "/es/api/profiles/me/inventories", 500, "{}"},
                      // A balance that does not fit a whole number must fail, not be converted.
                      FailureCase{"balance_too_large", "PUT", "/es/api/profiles/me/monetizations", 200,
                                  "{\"coins\":0,\"gems\":1e300}"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogBuyerTest, DestroyingABuyerMidwayCancelsItSilently) {
    Session* session = logIn();
    ASSERT_NE(session, nullptr);
    {
        CatalogBuyer buyer(&delegate, item(1234, 15));
        ASSERT_TRUE(buyer.buy());
        // One frame gets the buy under way; leaving the block then destroys the buyer before any
        // outcome.
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    // This synchronisation was the buyer's own, so its destruction must stop it and leave the
    // synchronizer free for the next one.
    EXPECT_EQ(session->getSynchronizer()->currentState(), UserDataSynchronizer::kStateIdle);
    // The gem report already sent still has its answer applied: let it land before the test ends.
    ASSERT_TRUE(testframes::frameUntil([] { return httphelper::Request::inFlightCount() == 0; }));
    // Further frames give a late callback the chance to show up before the list is checked to be
    // empty.
    for (int i = 0; i < 30; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_TRUE(delegate.outcomes.empty());
}

// One balance and its expected conversion; the whole value is not looked at when the balance does
// not fit.
struct WholeCase {
    double gems;
    bool fits;
    long long whole;
};

void PrintTo(const WholeCase& c, std::ostream* out) {
    *out << c.gems;
}

class WholeGemsTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeGemsTest, OnlyAFiniteBalanceThatFitsBecomesAWholeNumber) {
    // A value that no case expects as a result, so the test can tell that a failed conversion
    // leaves the output untouched.
    long long whole = -7;
    EXPECT_EQ(CatalogBuyer::wholeGems(GetParam().gems, whole), GetParam().fits);
    EXPECT_EQ(whole, GetParam().fits ? GetParam().whole : -7);
}

// Fractions are cut toward zero, so -3.5 gives -3 and not -4. The value 1e15 needs more than 32
// bits but fits, while 1e300, infinity and NaN have no long long value, and C++ leaves converting
// them undefined, so they must be refused beforehand.
INSTANTIATE_TEST_SUITE_P(Values, WholeGemsTest,
                         ::testing::Values(WholeCase{10.7, true, 10}, WholeCase{-3.5, true, -3},
                                           WholeCase{0.0, true, 0}, WholeCase{1e15, true, 1000000000000000LL},
                                           WholeCase{1e300, false, 0}, WholeCase{-1e300, false, 0},
                                           WholeCase{std::numeric_limits<double>::infinity(), false, 0},
                                           WholeCase{std::nan(""), false, 0}));

}  // namespace
