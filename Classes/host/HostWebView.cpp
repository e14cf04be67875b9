/*
 * Drives one host web view through named bridge calls. The constructor picks the activity factory
 * from the kind and keeps the resulting object for the wrapper's whole life; the destructor gives
 * it back to the activity. In between, each operation tests the view, makes one bridge call and
 * reports whether that call produced a value.
 */
#include "host/HostWebView.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

namespace {

HostObjectPtr createView(HostWebView::Kind kind, bool notFullScreen) {
    switch (kind) {
        case HostWebView::kNormal:
            return HostActivity::createNormalWebView();
        case HostWebView::kProfile:
            return HostActivity::createProfileWebView();
        case HostWebView::kAvatar:
            return HostActivity::createAvatarWebView();
        case HostWebView::kMMO:
            return HostActivity::createMMOWebView();
        case HostWebView::kMinigames:
            return HostActivity::createMinigamesWebView(notFullScreen);
    }
    // Reached only when `kind` holds a value outside the enumerators; the wrapper then has no view
    // and its operations answer false.
    return nullptr;
}

}  // namespace

HostWebView::HostWebView(Kind kind, bool notFullScreen)
    : _kind(kind), _view(createView(kind, notFullScreen)) {}

HostWebView::~HostWebView() {
    // The destructor body runs before the members are destroyed, so _view still refers to the
    // object while the activity removes it.
    HostActivity::removeWebView(_view);
}

bool HostWebView::setVisible(bool visible) {
    // The && stops at a null view, so the bridge is not asked to call a method on nothing.
    return _view && HostBridge::sharedInstance()
                        ->call(_view, "fromNativeSetWebViewVisible", HostClasses::kBoolArg,
                               {HostValue::ofBool(visible)})
                        .has_value();
}

bool HostWebView::setFrame(int x, int y, int width, int height) {
    return _view && HostBridge::sharedInstance()
                        ->call(_view, "fromNativeSetWebViewFrame", HostClasses::kFrameArgs,
                               {HostValue::ofInt(x), HostValue::ofInt(y), HostValue::ofInt(width),
                                HostValue::ofInt(height)})
                        .has_value();
}

bool HostWebView::updateURL(const std::string& url) {
    return _view &&
           HostBridge::sharedInstance()
               ->call(_view, "fromNativeUpdateURL", HostClasses::kStringArg, {HostValue::ofString(url)})
               .has_value();
}

bool HostWebView::enableScroll(bool enabled) {
    return _view &&
           HostBridge::sharedInstance()
               ->call(_view, "fromNativeEnableScroll", HostClasses::kBoolArg, {HostValue::ofBool(enabled)})
               .has_value();
}

// Shared path of the four game calls, which differ only in the host method's name: `method` must
// name one that takes no arguments.
bool HostWebView::callVoid(const char* method) {
    return _view && HostBridge::sharedInstance()->call(_view, method, HostClasses::kVoid).has_value();
}

bool HostWebView::startGame() {
    return callVoid("fromNativeStartGame");
}
bool HostWebView::finishGame() {
    return callVoid("fromNativeFinishGame");
}
bool HostWebView::pauseGame() {
    return callVoid("fromNativePauseGame");
}
bool HostWebView::resumeGame() {
    return callVoid("fromNativeResumeGame");
}
