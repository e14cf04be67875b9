/*
 * Starts and stops a stream on the activity's radio player through the bridge. Success means that
 * the bridge call produced a value, not that audio is already heard.
 */
#include "host/HostRadio.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

bool HostRadio::play(const std::string& streamURL) {
    return HostBridge::sharedInstance()
        ->call(HostActivity::radioPlayer(), "play", HostClasses::kStringArg, {HostValue::ofString(streamURL)})
        .has_value();
}

bool HostRadio::stop() {
    return HostBridge::sharedInstance()
        ->call(HostActivity::radioPlayer(), "stop", HostClasses::kVoid)
        .has_value();
}
