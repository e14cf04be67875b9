/*
 * Runs a purchase as a chain of asynchronous steps. buy() starts a synchronisation, its finish
 * callback weighs the price against the balance and sends the request, and the request's finish
 * callback lowers the local balance. The user may log out or change between steps, so each one
 * fetches the current session again and compares usernames instead of keeping a session pointer.
 */
#include "economy/catalog/CatalogBuyer.h"

#include <cmath>
#include <limits>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "service/BuyCatalogItemRequest.h"
#include "storage/UserDAO.h"
#include "sync/UserDataSynchronizer.h"

namespace {

Session* loggedInSession() {
    Session* session = SessionManager::instance()->currentSession();
    return session != nullptr && !session->isAnonymousSession() ? session : nullptr;
}

}  // namespace

CatalogBuyer::CatalogBuyer(CatalogBuyerDelegate* delegate, const CatalogItemDTO& item)
    : delegate_(delegate), item_(item) {}

CatalogBuyer::~CatalogBuyer() {
    if (Session* session = SessionManager::instance()->currentSession()) {
        if (UserDataSynchronizer* synchronizer = session->getSynchronizer()) {
            synchronizer->cancelSynchronization(this);
        }
    }
    if (request_) {
        request_->cancel(true);
    }
}

bool CatalogBuyer::wholeGems(double gems, long long& whole) {
    // 2^62 keeps every later subtraction of a price (an int64 from the service) inside long long.
    constexpr double kLimit = 4611686018427387904.0;
    // isfinite has to be tested too, since NaN would pass both comparisons. The truncation below
    // turns 99.9 into 99, so a fraction never helps to pay a price.
    if (!std::isfinite(gems) || gems >= kLimit || gems <= -kLimit) {
        return false;
    }
    whole = static_cast<long long>(std::trunc(gems));
    return true;
}

bool CatalogBuyer::sameLoggedInSession() const {
    Session* session = loggedInSession();
    return session != nullptr && session->getUsername() == username_;
}

void CatalogBuyer::fail() {
    if (delegate_ != nullptr) {
        delegate_->onCatalogBuyError(this);
    }
}

bool CatalogBuyer::buy() {
    Session* session = loggedInSession();
    UserDataSynchronizer* synchronizer = session != nullptr ? session->getSynchronizer() : nullptr;
    if (synchronizer == nullptr) {
        fail();
        return false;
    }
    // Stored before the synchronisation starts, because its callbacks compare against this name.
    username_ = session->getUsername();
    if (!synchronizer->synchronize(this)) {
        // A run is already going on: its end is not ours to wait for (it may call someone else, or, for
        // another synchroniser of the user, refuse us on the next frame). Withdraw and say so now.
        synchronizer->cancelSynchronization(this);
        fail();
        return false;
    }
    return true;
}

void CatalogBuyer::onSynchronizerFinished(UserDataSynchronizer*) {
    Session* session = loggedInSession();
    long long gems = 0;
    // The session test comes first and guards the dereferences after it. A negative price is
    // refused because subtracting it would add gems.
    if (!sameLoggedInSession() || session->userDao() == nullptr || item_.price < 0 ||
        !wholeGems(session->userDao()->getGems(), gems)) {
        fail();
        return;
    }
    // With 300 gems and a price of 500 the difference is -200, and the delegate hears that 200 are
    // missing.
    const long long difference = gems - static_cast<long long>(item_.price);
    if (difference < 0) {
        if (delegate_ != nullptr) {
            delegate_->onCatalogBuyInsufficientGems(this, static_cast<unsigned long>(-difference));
        }
        return;
    }
    auto request = std::make_shared<BuyCatalogItemRequest>();
    if (!request->init(session->getAccessToken(), std::to_string(item_.itemId)) ||
        !request->sendAsync(kBuyRequest, this)) {
        fail();
    }
}

void CatalogBuyer::onSynchronizerError(UserDataSynchronizer*) {
    fail();
}

void CatalogBuyer::onTarveloRequestWillSend(long, const std::shared_ptr<httphelper::Request>& request) {
    request_ = request;
}

// The service has accepted the purchase by now, so a changed session or an unusable balance only
// skips the local deduction; the delegate still hears success. The balance is read again here
// rather than carried over from the check, and lowered before the delegate runs.
void CatalogBuyer::onTarveloRequestFinish(long, const httphelper::Response&) {
    request_.reset();
    Session* session = loggedInSession();
    long long gems = 0;
    if (sameLoggedInSession() && session->userDao() != nullptr &&
        wholeGems(session->userDao()->getGems(), gems)) {
        session->userDao()->setGems(static_cast<double>(gems - static_cast<long long>(item_.price)));
    }
    if (delegate_ != nullptr) {
        delegate_->onCatalogBuyFinished(this);
    }
}

// The delegate is called last, after request_ is released, so no member is touched once it has
// run.
void CatalogBuyer::onTarveloRequestError(long, const httphelper::Response&, ErrorReason) {
    request_.reset();
    fail();
}

// A cancelled request counts as an error, so the delegate still learns that the purchase ended.
void CatalogBuyer::onTarveloRequestCancelled(long, const std::shared_ptr<httphelper::Request>&) {
    request_.reset();
    fail();
}
