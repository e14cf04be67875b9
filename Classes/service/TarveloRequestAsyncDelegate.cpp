/*
 * Hands each main-thread event to its onTarvelo counterpart with tag and payload unchanged, and
 * adds a reason to errors. That reason is the same for every error, so a receiver has to look at
 * the response for details.
 */
#include "service/TarveloRequestAsyncDelegate.h"

void TarveloRequestAsyncDelegate::onMainThreadRequestWillSend(
    long tag, const std::shared_ptr<httphelper::Request>& request) {
    onTarveloRequestWillSend(tag, request);
}

void TarveloRequestAsyncDelegate::onMainThreadRequestFinish(long tag, const httphelper::Response& response) {
    onTarveloRequestFinish(tag, response);
}

void TarveloRequestAsyncDelegate::onMainThreadRequestError(long tag, const httphelper::Response& response) {
    onTarveloRequestError(tag, response, kErrorReasonRequestFailed);
}

void TarveloRequestAsyncDelegate::onMainThreadRequestCancelled(
    long tag, const std::shared_ptr<httphelper::Request>& request) {
    onTarveloRequestCancelled(tag, request);
}
