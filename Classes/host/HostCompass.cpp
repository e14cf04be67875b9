/*
 * Starts and stops the host's compass through the shared reader object, which is looked up again
 * in each function instead of being stored here.
 */
#include "host/HostCompass.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

bool HostCompass::isAvailable() {
    return HostActivity::isCompassAvailable();
}

// Two different failures answer false: the call could not be made, or the host itself said no.
bool HostCompass::start() {
    HostObjectPtr compass = HostActivity::compassReader();
    if (!compass) {
        return false;
    }
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->call(compass, "startCompass", HostClasses::kBoolQuery);
    return r ? r->asBool() : false;
}

void HostCompass::stop() {
    HostObjectPtr compass = HostActivity::compassReader();
    if (compass) {
        HostBridge::sharedInstance()->call(compass, "stopCompass", HostClasses::kVoid);
    }
}
