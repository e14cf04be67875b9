/*
 * Names the host activity's static methods and their descriptors in one place and passes the calls
 * to the bridge. Objects come in two kinds: the four getters go through the bridge's cache, while
 * the create functions ask the host again at each call and keep nothing here. Banners and web
 * views are given back through the remove functions.
 */
#include "host/HostActivity.h"

#include "host/HostBridge.h"
#include "host/HostClasses.h"

namespace {

// Shared by the create functions. Null covers both a call that could not be made and a host that
// answered with no object, so callers need one test only.
HostObjectPtr create(const char* factory, const char* descriptor, std::vector<HostValue> args = {}) {
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->callStatic(HostClasses::kActivity, factory, descriptor, args);
    return r ? r->asObject() : nullptr;
}

}  // namespace

// The descriptor "()Z" is JNI notation for no arguments and a boolean result. The fallback is used
// only when the call could not be made; a false from the host is passed on.
bool HostActivity::isConnectionAvailable() {
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->callStatic(HostClasses::kActivity, "isConnectionAvailable", "()Z");
    return r ? r->asBool() : true;
}

bool HostActivity::isCompassAvailable() {
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->callStatic(HostClasses::kActivity, "isCompassAvailable", "()Z");
    return r ? r->asBool() : false;
}

// Success means that the host method could be called, not that a page was shown. On failure this
// line is logged in addition to the bridge's own "not implemented" line.
bool HostActivity::openURL(const std::string& url) {
    HostBridge* bridge = HostBridge::sharedInstance();
    if (!bridge->callStatic(HostClasses::kActivity, "openURL", HostClasses::kStringArg,
                            {HostValue::ofString(url)})) {
        bridge->log("openURL() error");
        return false;
    }
    return true;
}

// The bridge caches by factory name alone, so each of these four getters needs a name of its own;
// two sharing one would receive the same object.
HostObjectPtr HostActivity::androidUtils() {
    return HostBridge::sharedInstance()->sharedObject("getAndroidUtils", HostClasses::kGetAndroidUtils);
}

HostObjectPtr HostActivity::compassReader() {
    return HostBridge::sharedInstance()->sharedObject("getCompassReader", HostClasses::kGetCompassReader);
}

HostObjectPtr HostActivity::radioPlayer() {
    return HostBridge::sharedInstance()->sharedObject("getRadioPlayer", HostClasses::kGetRadioPlayer);
}

HostObjectPtr HostActivity::analytics() {
    return HostBridge::sharedInstance()->sharedObject("getAnalytics", HostClasses::kGetAnalytics);
}

HostObjectPtr HostActivity::createBannerAd() {
    return create("createBannerAd", HostClasses::kCreateBannerAd);
}

HostObjectPtr HostActivity::createKeyboardInput(int id) {
    return create("createKeyboardInput", HostClasses::kCreateKeyboardInput, {HostValue::ofInt(id)});
}

// The four web view factories without arguments share one descriptor and differ only in the method
// name, so a misspelt name shows up at run time as a null result and a log line, not as a compile
// error.
HostObjectPtr HostActivity::createNormalWebView() {
    return create("createNormalWebView", HostClasses::kCreateWebView);
}

HostObjectPtr HostActivity::createProfileWebView() {
    return create("createProfileWebView", HostClasses::kCreateWebView);
}

HostObjectPtr HostActivity::createAvatarWebView() {
    return create("createAvatarWebView", HostClasses::kCreateWebView);
}

HostObjectPtr HostActivity::createMMOWebView() {
    return create("createMMOWebView", HostClasses::kCreateWebView);
}

HostObjectPtr HostActivity::createMinigamesWebView(bool notFullScreen) {
    return create("createMinigamesWebView", HostClasses::kCreateMinigamesWebView,
                  {HostValue::ofBool(notFullScreen)});
}

// Null is ignored, so the result of a failed create can be passed straight back. The caller's
// pointer is not reset: it still refers to the banner after this call and should be dropped.
void HostActivity::removeBannerAd(const HostObjectPtr& banner) {
    if (banner) {
        HostBridge::sharedInstance()->callStatic(HostClasses::kActivity, "removeBannerAd",
                                                 HostClasses::kRemoveBannerAd, {HostValue::ofObject(banner)});
    }
}

void HostActivity::removeWebView(const HostObjectPtr& webView) {
    if (webView) {
        HostBridge::sharedInstance()->callStatic(HostClasses::kActivity, "removeWebView",
                                                 HostClasses::kRemoveWebView, {HostValue::ofObject(webView)});
    }
}
