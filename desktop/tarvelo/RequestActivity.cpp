#include "tarvelo/RequestActivity.h"

#include "net/DelegateProxy.h"
#include "net/Request.h"

long RequestActivity::inFlight() {
    return httphelper::Request::inFlightCount();
}

std::size_t RequestActivity::queuedResults() {
    return httphelper::DelegateProxy::sharedProxy()->pendingCount();
}

bool RequestActivity::busy() {
    if (inFlight() > 0) {
        return true;
    }
    return queuedResults() > 0;
}
