#include "tarvelo/RequestActivity.h"

#include "net/DelegateProxy.h"

std::size_t RequestActivity::queuedResults() {
    return httphelper::DelegateProxy::sharedProxy()->pendingCount();
}
