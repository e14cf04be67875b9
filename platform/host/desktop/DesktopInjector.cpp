#include "host/desktop/DesktopInjector.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "host/desktop/DesktopStandIns.h"
#include "host/desktop/HostLog.h"

namespace {

// Takes exactly these four spellings; "True" or "yes" fails and leaves out as it was.
bool parseBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

// Takes a whole decimal number that fits in 32 bits. An empty string is turned away first, because
// strtol would stop at its terminator and the string would pass as 0.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Leftover text ("12a") fails, and so does a number too big for long. The explicit range is
    // needed where long has 64 bits, since 3000000000 then sets no errno.
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // strtof accepts "nan" and "inf" and turns "1e99" into infinity, so the finite check keeps
    // such values from becoming a heading.
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// The answer is false in every case, so a caller can refuse and give the reason in one return
// statement. A null error drops the reason.
bool fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

}  // namespace

DesktopInjector::DesktopInjector(std::recursive_mutex& lock, DesktopStandIns& standIns, HostLog& log)
    : lock_(lock), standIns_(standIns), log_(log) {}

bool DesktopInjector::inject(const std::string& callback, const std::vector<std::string>& args,
                             std::string* error) {
    namespace C = HostClasses;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    std::string qualifier;
    std::string name = callback;
    const size_t dot = callback.find('.');
    // "NativeWebView.nativeOnBeginLoad" splits into the qualifier "NativeWebView" and the name
    // after the first dot. Only the web view branch reads the qualifier; error messages quote the
    // full callback.
    if (dot != std::string::npos) {
        qualifier = callback.substr(0, dot);
        name = callback.substr(dot + 1);
    }
    // On a wrong count the message is already stored, so the caller only has to return false.
    auto arity = [&](size_t n) {
        return args.size() == n ||
               fail(error, callback + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    };
    auto plain = [&](const char* cls, const char* native, void (HostCallbacks::*deliver)()) {
        if (name != native) {
            return false;
        }
        log_.callback(cls, native, HostLog::list({}));
        (cb->*deliver)();
        return true;
    };

    // nativeOnBannerAdLoad and nativeOnBeginLoad are listed although later branches deliver them,
    // and those branches rely on this check. A new plain callback belongs both here and in the
    // chain, otherwise extra words would pass unnoticed.
    static const std::set<std::string> kNoArguments = {
        "nativeOnBackKeyPressed", "nativeOnWillEnterBackground", "nativeOnDidEnterForeground",
        "nativeOnBannerAdLoad",   "nativeOnBannerAdLoadFailed",  "nativeOnBannerAdClick",
        "nativeOnReadyToPlay",    "nativeOnLoadError",           "nativeOnBufferingBegan",
        "nativeOnBufferingEnded", "nativeOnBeginLoad",           "nativeOnCloseMMO",
        "nativeOnPauseMinigame"};
    if (kNoArguments.count(name) && !arity(0)) {
        return false;
    }
    if (plain(C::kActivity, "nativeOnBackKeyPressed", &HostCallbacks::nativeOnBackKeyPressed) ||
        plain(C::kActivity, "nativeOnWillEnterBackground", &HostCallbacks::nativeOnWillEnterBackground) ||
        plain(C::kActivity, "nativeOnDidEnterForeground", &HostCallbacks::nativeOnDidEnterForeground) ||
        plain(C::kRadioPlayer, "nativeOnReadyToPlay", &HostCallbacks::nativeOnReadyToPlay) ||
        plain(C::kRadioPlayer, "nativeOnLoadError", &HostCallbacks::nativeOnLoadError) ||
        plain(C::kRadioPlayer, "nativeOnBufferingBegan", &HostCallbacks::nativeOnBufferingBegan) ||
        plain(C::kRadioPlayer, "nativeOnBufferingEnded", &HostCallbacks::nativeOnBufferingEnded) ||
        plain(C::kBannerAd, "nativeOnBannerAdLoadFailed", &HostCallbacks::nativeOnBannerAdLoadFailed) ||
        plain(C::kBannerAd, "nativeOnBannerAdClick", &HostCallbacks::nativeOnBannerAdClick) ||
        plain(C::kMMOWebView, "nativeOnCloseMMO", &HostCallbacks::nativeOnCloseMMO) ||
        plain(C::kMinigameWebView, "nativeOnPauseMinigame", &HostCallbacks::nativeOnPauseMinigame)) {
        return true;
    }
    if (name == "nativeOnBannerAdLoad") {
        {
            // The inner braces end the lock before the log entry and the library call. Without a
            // banner only the state change is skipped; the callback is still delivered.
            std::lock_guard<std::recursive_mutex> lock(lock_);
            if (std::shared_ptr<DesktopObject> banner = standIns_.newestBanner()) {
                banner->loadState = "loaded";
            }
        }
        log_.callback(C::kBannerAd, name, HostLog::list({}));
        cb->nativeOnBannerAdLoad();
        return true;
    }
    if (name == "nativeSetCredentialsAfterRegister") {
        if (!arity(2)) {
            return false;
        }
        log_.callback(C::kActivity, name, HostLog::list({args[0], args[1]}));
        cb->nativeSetCredentialsAfterRegister(args[0], args[1]);
        return true;
    }
    if (name == "nativeGetLocalizedString") {
        if (!arity(1)) {
            return false;
        }
        // Called before logging, unlike the other branches, because the log entry includes the
        // answer.
        const std::string answer = cb->nativeGetLocalizedString(args[0]);
        log_.callback(C::kAndroidUtils, name, HostLog::list({args[0]}), answer);
        return true;
    }
    if (name == "nativeOnKeyboardInputTextChanged" || name == "nativeOnKeyboardInputDone") {
        int id = 0;
        if (!arity(1)) {
            return false;
        }
        // The id is passed on as given: no field is looked up, and neither its text nor its active
        // flag changes, in contrast to typeText and keyboardDone.
        if (!parseInt(args[0], id)) {
            return fail(error, callback + ": not an input id: " + args[0]);
        }
        log_.callback(C::kKeyboardInput, name, HostLog::list({id}));
        if (name == "nativeOnKeyboardInputDone") {
            cb->nativeOnKeyboardInputDone(id);
        } else {
            cb->nativeOnKeyboardInputTextChanged(id);
        }
        return true;
    }
    if (name == "nativeOnCompassUpdate") {
        float heading = 0.f;
        if (!arity(1)) {
            return false;
        }
        if (!parseFloat(args[0], heading)) {
            return fail(error, callback + ": not a heading: " + args[0]);
        }
        log_.callback(C::kCompassReader, name, HostLog::list({static_cast<double>(heading)}));
        cb->nativeOnCompassUpdate(heading);
        return true;
    }
    if (name == "nativeOnMetadataReceived") {
        if (!arity(1)) {
            return false;
        }
        log_.callback(C::kRadioPlayer, name, HostLog::list({args[0]}));
        cb->nativeOnMetadataReceived(args[0]);
        return true;
    }
    if (name == "nativeOnBeginLoad" || name == "nativeOnEndLoad" || name == "nativeOnNativeCall") {
        bool success = false;
        // This message replaces the one arity stored, so a wrong count and an unreadable word are
        // reported alike.
        if (name == "nativeOnEndLoad" && (!arity(1) || !parseBool(args[0], success))) {
            return fail(error, callback + " takes true or false");
        }
        // A native call may name the page it comes from as a third argument.
        if (name == "nativeOnNativeCall" && args.size() != 3 && !arity(2)) {
            return false;
        }
        bool plainView = false;
        {
            std::lock_guard<std::recursive_mutex> lock(lock_);
            std::shared_ptr<DesktopObject> view = standIns_.newestWebView();
            if (!view) {
                return fail(error, callback + ": no web view");
            }
            plainView = view->className() == C::kNativeWebView;
            // Without a qualifier the newest view's class decides: the plain class gets the
            // nativeWebView callbacks, other classes, minigame and MMO views included, the
            // xwalkWebView ones. A qualifier overrides that choice.
            if (qualifier == HostLog::shortName(C::kNativeWebView)) {
                plainView = true;
            } else if (qualifier == HostLog::shortName(C::kXWalkWebView)) {
                plainView = false;
            } else if (!qualifier.empty()) {
                return fail(error, callback + ": no such web view class");
            }
            if (name == "nativeOnNativeCall" && plainView) {
                return fail(error, callback + ": the plain web view makes no native calls");
            }
            // Comes after the checks, so a refused callback leaves loadState alone.
            // fromNativeUpdateURL resets it to "idle"; a begin then gives "loading" and an end
            // "loaded" or "failed".
            if (name == "nativeOnBeginLoad") {
                view->loadState = "loading";
            } else if (name == "nativeOnEndLoad") {
                view->loadState = success ? "loaded" : "failed";
            }
        }
        const char* cls = plainView ? C::kNativeWebView : C::kXWalkWebView;
        if (name == "nativeOnBeginLoad") {
            log_.callback(cls, name, HostLog::list({}));
            plainView ? cb->nativeWebViewOnBeginLoad() : cb->xwalkWebViewOnBeginLoad();
        } else if (name == "nativeOnEndLoad") {
            log_.callback(cls, name, HostLog::list({success}));
            plainView ? cb->nativeWebViewOnEndLoad(success) : cb->xwalkWebViewOnEndLoad(success);
        } else {
            // With two arguments the library gets an empty page, while the log lists just the two
            // words given.
            const std::string page = args.size() == 3 ? args[2] : std::string();
            log_.callback(cls, name,
                          args.size() == 3 ? HostLog::list({args[0], args[1], page})
                                           : HostLog::list({args[0], args[1]}));
            cb->xwalkWebViewOnNativeCall(args[0], args[1], page);
        }
        return true;
    }
    return fail(error, "unknown host callback: " + callback);
}

bool DesktopInjector::typeText(const std::string& text) {
    // The lambda can borrow text because changeShownText runs it before returning.
    return changeShownText([&text](const std::string& before) { return before + text; });
}

bool DesktopInjector::setText(const std::string& text) {
    return changeShownText([&text](const std::string&) { return text; });
}

// With "ab" in the field, typeText("c") stores "abc" before reporting it, so a listener that asks
// getInput reads the new text; a refusal brings "ab" back. The answer is true either way, since
// false only means that no field is shown.
bool DesktopInjector::changeShownText(const std::function<std::string(const std::string&)>& next) {
    int id = -1;
    std::string before;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        std::shared_ptr<DesktopObject> field = standIns_.shownKeyboard();
        if (!field) {
            return false;
        }
        // The id and the old text are copied out because another field may be shown while the lock
        // is released. The undo finds its field by this id, not by asking again which one is
        // shown.
        id = field->keyboardId;
        before = field->text;
        field->text = next(before);
    }
    log_.callback(HostClasses::kKeyboardInput, "nativeOnKeyboardInputTextChanged", HostLog::list({id}));
    if (!HostCallbacks::sharedInstance()->nativeOnKeyboardInputTextChanged(id)) {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        standIns_.restoreKeyboardText(id, before);
        log_.note(HostClasses::kKeyboardInput, "nativeOnKeyboardInputTextChanged", "change refused",
                  HostLog::list({id}));
    }
    return true;
}

bool DesktopInjector::keyboardDone() {
    int id = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        std::shared_ptr<DesktopObject> field = standIns_.shownKeyboard();
        if (!field) {
            return false;
        }
        id = field->keyboardId;
        // Cleared before the report, so a listener that asks isActive gets false.
        field->active = false;
    }
    log_.callback(HostClasses::kKeyboardInput, "nativeOnKeyboardInputDone", HostLog::list({id}));
    HostCallbacks::sharedInstance()->nativeOnKeyboardInputDone(id);
    return true;
}
