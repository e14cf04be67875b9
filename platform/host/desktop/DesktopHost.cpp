#include "host/desktop/DesktopHost.h"

#include <cstdlib>

#include "host/HostClasses.h"
#include "host/desktop/DesktopMethods.h"

#ifndef TARVELO_APP_VERSION
// Used only when the build does not define the version itself; a version set in the config wins
// over both.
#define TARVELO_APP_VERSION "0.0"
#endif
#ifndef TARVELO_BUILD_VERSION
#define TARVELO_BUILD_VERSION "0"
#endif

namespace {

// Fills only what the caller left empty, so a test can pass its own environment lookup or launcher
// and keep the other defaults.
DesktopHostConfig withDefaults(DesktopHostConfig config) {
    if (config.appVersion.empty()) {
        config.appVersion = TARVELO_APP_VERSION;
    }
    if (config.buildVersion.empty()) {
        config.buildVersion = TARVELO_BUILD_VERSION;
    }
    if (!config.getenv) {
        config.getenv = [](const char* name) -> const char* { return std::getenv(name); };
    }
    if (!config.launch) {
        config.launch = DesktopUrlOpener::launchDetached;
    }
    return config;
}

}  // namespace

// Members are built in the order the class declares them, whatever this list says, so config_ has
// to stay declared above the members that read it here.
DesktopHost::DesktopHost(DesktopHostConfig config)
    : config_(withDefaults(std::move(config))),
      standIns_(classes_),
      files_(config_.resourceRoot, config_.dataDir, log_),
      opener_(config_.getenv, config_.launch, log_),
      browser_(config_.webEngine, config_.resourceRoot, log_),
      injector_(mutex_, standIns_, log_),
      radio_(log_, config_.audioOutput) {
    standIns_.setRadio(&radio_);
    if (!config_.logPath.empty()) {
        logReady_ = log_.open(config_.logPath);
    }
    DesktopMethods::define(classes_, standIns_, files_, opener_, browser_, config_);
    // Captures this, so the opener must not call it once the host is gone. The window size is read
    // at each call, and the result is false when the browser is not available.
    opener_.setOutsidePage([this](const std::string& url) {
        return browser_.openOutside(url, config_.windowWidth, config_.windowHeight);
    });
}

DesktopHost::~DesktopHost() {
    radio_.stop();
    standIns_.setRadio(nullptr);
}

std::optional<HostValue> DesktopHost::invoke(const std::string& classPath, DesktopObject* self,
                                             const std::string& method, const std::string& descriptor,
                                             const std::vector<HostValue>& args) {
    const int object = self ? self->serial() : HostLog::kNoObject;
    // Recursive, because the method run below may call back into the host on the same thread; a
    // plain mutex would deadlock there.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const DesktopClassTable::Method* m = classes_.find(classPath, method);
    // Like the JVM, a method is found by its name and descriptor together.
    if (!m || m->descriptor != descriptor) {
        log_.missing(classPath, object, method);
        return std::nullopt;
    }
    // Logged before the run, so that whatever the method itself logs follows the call that caused
    // it.
    log_.call(classPath, object, method, args);
    return m->run(self, args);
}

std::optional<HostValue> DesktopHost::callStatic(const std::string& classPath, const std::string& method,
                                                 const std::string& descriptor,
                                                 const std::vector<HostValue>& args) {
    return invoke(classPath, nullptr, method, descriptor, args);
}

std::optional<HostValue> DesktopHost::callMethod(const HostObject& object, const std::string& method,
                                                 const std::string& descriptor,
                                                 const std::vector<HostValue>& args) {
    // Objects of another back end are not ours to call.
    auto* self = dynamic_cast<DesktopObject*>(const_cast<HostObject*>(&object));
    if (!self) {
        log_.missing(object.className(), HostLog::kNoObject, method);
        return std::nullopt;
    }
    // The search starts at the object's own class, so its overrides come before inherited methods.
    return invoke(self->className(), self, method, descriptor, args);
}

std::optional<std::vector<unsigned char>> DesktopHost::readAsset(const HostObject& assetManager,
                                                                 const std::string& path) {
    // Unlike a method call on a foreign object, a wrong asset manager is turned away without a log
    // entry.
    if (!dynamic_cast<const DesktopObject*>(&assetManager) ||
        assetManager.className() != HostClasses::kAssetManager) {
        return std::nullopt;
    }
    return files_.readAsset(path);
}

bool DesktopHost::removeMethod(const std::string& classPath, const std::string& method) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Later calls fall through to a parent's method of the same name if there is one; otherwise
    // they are reported as missing.
    return classes_.remove(classPath, method);
}

bool DesktopHost::inject(const std::string& callback, const std::vector<std::string>& args,
                         std::string* error) {
    return injector_.inject(callback, args, error);
}

bool DesktopHost::typeText(const std::string& text) {
    return injector_.typeText(text);
}

bool DesktopHost::setText(const std::string& text) {
    return injector_.setText(text);
}

bool DesktopHost::keyboardDone() {
    return injector_.keyboardDone();
}

std::vector<DesktopOverlayItem> DesktopHost::overlayItems() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<DesktopOverlayItem> items = standIns_.overlayItems();
    for (DesktopOverlayItem& item : items) {
        if (item.kind != "webview" || !browser_.has(item.serial)) {
            continue;
        }
        // Asking for the picture also starts the next capture, so pages refresh only as long as
        // the window keeps calling this.
        BrowserWebViews::Picture picture = browser_.picture(item.serial);
        item.picture = picture.png;
        item.pictureSerial = picture.serial;
        if (!picture.url.empty()) {
            item.label = picture.url + " (" + picture.loadState + ")";
        }
    }
    if (browser_.has(BrowserWebViews::kOutsidePage)) {
        // The outside browser's page covers the whole window, above the app's views.
        BrowserWebViews::Picture picture = browser_.picture(BrowserWebViews::kOutsidePage);
        DesktopOverlayItem page;
        page.kind = "webview";
        page.width = config_.windowWidth;
        page.height = config_.windowHeight;
        page.serial = BrowserWebViews::kOutsidePage;
        page.label = picture.url.empty() ? "outside page" : picture.url + " (" + picture.loadState + ")";
        page.picture = picture.png;
        page.pictureSerial = picture.serial;
        // Added last, since later items lie above earlier ones.
        items.push_back(std::move(page));
    }
    // What the window draws for a view without a picture ends up in screenshots: no secrets in it.
    for (DesktopOverlayItem& item : items) {
        // Runs after the outside page has joined the list, because its address can carry the name
        // and password of a registration.
        item.label = HostLog::redact(item.label);
    }
    return items;
}

bool DesktopHost::webEngineRunning() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Not a plain query: the first call starts the browser, and after a failed start the answer
    // stays false.
    return browser_.available();
}

std::string DesktopHost::webViewPageURL(int serial) const {
    // This and the input calls below go without the host lock, as the browser views are
    // thread-safe by themselves.
    return browser_.currentURL(serial);
}

bool DesktopHost::webViewPointer(BrowserWebViews::Pointer phase, int x, int y) {
    return browser_.pointer(phase, x, y);
}

bool DesktopHost::webViewText(const std::string& text) {
    return browser_.text(text);
}

bool DesktopHost::webViewKey(const std::string& key, int keyCode) {
    return browser_.key(key, keyCode);
}

int DesktopHost::shownKeyboardId() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::shared_ptr<DesktopObject> field = standIns_.shownKeyboard();
    // No keyboard on screen gives a null field, reported as -1.
    return field ? field->keyboardId : -1;
}

std::string DesktopHost::keyboardText(int id) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return standIns_.keyboardText(id);
}

bool DesktopHost::compassRunning() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return standIns_.compassRunning();
}

bool DesktopHost::radioPlaying() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return standIns_.radioPlaying();
}

std::string DesktopHost::radioStream() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Returned by value, so the caller's copy stays valid after the lock is released.
    return standIns_.radioStream();
}
