/*
 * Gathers the counters of requests, synchronisation workers, picture decoding and queued results
 * into one answer: busy() is true as soon as one of them is above zero.
 */
#include "tarvelo/RequestActivity.h"

#include "images/ImageDecodeQueue.h"
#include "net/DelegateProxy.h"
#include "net/Request.h"
#include "sync/UserDataSynchronizer.h"

long RequestActivity::inFlight() {
    return httphelper::Request::inFlightCount();
}

std::size_t RequestActivity::queuedResults() {
    return httphelper::DelegateProxy::sharedProxy()->pendingCount();
}

bool RequestActivity::busy() {
    if (inFlight() > 0 || UserDataSynchronizer::runningWorkers() > 0 ||
        ImageDecodeQueue::sharedQueue()->pending() > 0) {
        return true;
    }
    return queuedResults() > 0;
}
