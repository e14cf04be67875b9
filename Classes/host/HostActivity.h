#pragma once

#include <string>

#include "host/HostObject.h"

// The static operations of the host activity class. Each call is looked up by name when made; a missing
// method does nothing and answers false or null, except isConnectionAvailable, which then answers true
// (a host that cannot tell must not lock the user out of the online features).
class HostActivity {
public:
    static bool isConnectionAvailable();
    static bool isCompassAvailable();
    // False (and "openURL() error" in the debug log) when the host cannot open addresses.
    static bool openURL(const std::string& url);

    // Process-wide host objects, obtained once and held by the bridge.
    static HostObjectPtr androidUtils();
    static HostObjectPtr compassReader();
    static HostObjectPtr radioPlayer();
    static HostObjectPtr analytics();

    // New host objects, held by the caller until it hands them back with the matching remove call.
    static HostObjectPtr createBannerAd();
    static HostObjectPtr createKeyboardInput(int id);
    static HostObjectPtr createNormalWebView();
    static HostObjectPtr createProfileWebView();
    static HostObjectPtr createAvatarWebView();
    static HostObjectPtr createMMOWebView();
    static HostObjectPtr createMinigamesWebView(bool notFullScreen);
    static void removeBannerAd(const HostObjectPtr& banner);
    static void removeWebView(const HostObjectPtr& webView);
};
