#pragma once

#include <memory>
#include <string>

#include "economy/catalog/CatalogBuyerDelegate.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "storage/CatalogItemDTO.h"
#include "sync/SynchronizerDelegate.h"

// Buys one catalogue item on the service: first a synchronisation, so that the pending gem changes reach
// the service and the user's row holds the service's balance, then the buy request when that balance
// covers the price. The item goes to the online inventory only; locally the price leaves users.gems.
// Drawing thread only. Destroying a buyer cancels its synchronisation and its request, silently.
class CatalogBuyer : public TarveloRequestAsyncDelegate, public SynchronizerDelegate {
public:
    static constexpr long kBuyRequest = 1;

    CatalogBuyer(CatalogBuyerDelegate* delegate, const CatalogItemDTO& item);
    ~CatalogBuyer() override;
    CatalogBuyer(const CatalogBuyer&) = delete;
    CatalogBuyer& operator=(const CatalogBuyer&) = delete;

    // False when the buy could not start; the delegate has then already heard onCatalogBuyError.
    bool buy();
    const CatalogItemDTO& getCatalogItem() const { return item_; }

    // users.gems as a whole number of gems; false for a value that is not finite or does not fit, which
    // must fail the purchase rather than be converted.
    static bool wholeGems(double gems, long long& whole);

    void onSynchronizerStarted(UserDataSynchronizer*) override {}
    void onSynchronizerFinished(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerError(UserDataSynchronizer* synchronizer) override;

    void onTarveloRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override;
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override;
    void onTarveloRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

private:
    // The session the buy started in, while it is still the current one and logged in.
    bool sameLoggedInSession() const;
    void fail();

    CatalogBuyerDelegate* delegate_;
    CatalogItemDTO item_;
    std::string username_;
    std::shared_ptr<httphelper::Request> request_;
};
