/*
 * Shows web pages for the desktop host by driving an outside browser over the DevTools protocol.
 * Each view is a browser target with its own session: create opens and prepares it, navigate and
 * the input methods post commands to it, and picture hands out the latest screenshot while asking
 * for the next. What the browser reports comes back through onEvent, which updates the view and
 * passes loads and page calls on to HostCallbacks. The views, their order and the pressed and
 * focused serials are shared under mutex_, which is not recursive and is released before helpers
 * that lock it again.
 */
#include "host/desktop/BrowserWebViews.h"

#include "engine/JsonReader.h"

#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string_view>

#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "host/desktop/HostLog.h"
#include "host/desktop/RegistrationReturn.h"

namespace {

// The same name is spelled out inside kBridgeScript, and onEvent accepts binding calls under this
// name alone, so the two must change together.
constexpr const char* kBinding = "__tarveloBridge";
constexpr const char* kAssetPrefix = "file:///android_asset/";
// The class the log names the outside browser's page by; no host class has its callbacks.
constexpr const char* kOutsideClass = "OutsideBrowser";

// Seen by every page before its own scripts. The bridge object cannot be replaced by the page.
const char* const kBridgeScript = R"JS((function () {
  var send = window.__tarveloBridge;
  if (typeof send !== 'function' || window.nativeBridge) { return; }
  var bridge = Object.freeze({
    call: function (name, json) {
      send(JSON.stringify(['call', String(name), json === undefined ? '' : String(json)]));
    },
    closeMMO: function () { send(JSON.stringify(['closeMMO'])); },
    pauseMinigame: function () { send(JSON.stringify(['pauseMinigame'])); }
  });
  Object.defineProperty(window, 'nativeBridge', { value: bridge, writable: false, configurable: false });
})();)JS";

// Gathers six bits per character and emits a byte once eight are there; bits starts at -8 to count
// up to that. For "TWFu", 'T' (19) brings bits to -2, 'W' (22) makes value 1238 and bits 4, and
// 1238 >> 4 is 77, 'M'; the other two characters give 'a' and 'n'. Characters outside the alphabet
// are skipped, and '=' ends the data.
std::string decodeBase64(const std::string& in) {
    // A view, not a string: the reader thread decodes pictures until the host is destroyed, which at
    // exit can come after function-local statics are gone.
    constexpr std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(in.size() * 3 / 4);
    unsigned value = 0;
    int bits = -8;
    for (unsigned char c : in) {
        const size_t d = chars.find(static_cast<char>(c));
        if (d == std::string_view::npos) {
            if (c == '=') {
                break;
            }
            continue;
        }
        // Old bits run off the top of the unsigned value without harm, as only the low ones are
        // still to be emitted.
        value = (value << 6) + static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// An empty JSON object, where a default Json::Value would be null.
Json::Value object() {
    return Json::Value(Json::objectValue);
}

}  // namespace

// Starts no browser; that waits for the first call to available. The log is held by reference and
// must outlive this object.
BrowserWebViews::BrowserWebViews(std::string program, std::string resourceRoot, HostLog& log)
    : program_(std::move(program)), resourceRoot_(std::move(resourceRoot)), log_(log) {}

BrowserWebViews::~BrowserWebViews() {
    // Stopped before the members go, because the callbacks given to the pipe capture this and use
    // the views and the mutex.
    pipe_.stop();
}

std::string BrowserWebViews::resolveAssetURL(const std::string& url, const std::string& resourceRoot) {
    if (url.compare(0, std::char_traits<char>::length(kAssetPrefix), kAssetPrefix) != 0) {
        return url;
    }
    std::string root = resourceRoot;
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return "file://" + root + "/" + url.substr(std::char_traits<char>::length(kAssetPrefix));
}

// Starts the browser on first use and afterwards answers from state_. Once Unavailable, it is not
// started again and the reason is not logged again; the caller gets false each time and has to do
// without a real page.
bool BrowserWebViews::available() {
    if (state_ == State::Running) {
        if (pipe_.running()) {
            return true;
        }
        state_ = State::Unavailable;
        log_.note(HostClasses::kActivity, "createWebView",
                  "the browser has gone; web views are drawn stand-ins");
        return false;
    }
    if (state_ == State::Unavailable) {
        return false;
    }
    std::string why;
    if (program_.empty() || !pipe_.start(
                                program_, [this](const DevToolsMessage& m) { onEvent(m); }, why)) {
        state_ = State::Unavailable;
        log_.note(HostClasses::kActivity, "createWebView",
                  "no browser engine (" + (program_.empty() ? std::string("none configured") : why) +
                      "); web views are drawn stand-ins");
        return false;
    }
    state_ = State::Running;
    return true;
}

// Opens a blank page, attaches a session to it and prepares it, waiting for each answer. Returns
// false with no view left behind if any step fails.
bool BrowserWebViews::create(int serial, const std::string& classPath) {
    if (!available()) {
        return false;
    }
    Json::Value params = object();
    params["url"] = "about:blank";
    std::optional<DevToolsMessage> target = pipe_.request("Target.createTarget", params);
    if (!target || target->failed || !target->result["targetId"].isString()) {
        return false;
    }
    auto view = std::make_shared<View>();
    view->serial = serial;
    view->classPath = classPath;
    view->targetId = target->result["targetId"].asString();
    Json::Value attach = object();
    attach["targetId"] = view->targetId;
    // Flat mode lets the session's messages carry a session id on the one pipe, which is how
    // bySession later tells the views apart.
    attach["flatten"] = true;
    std::optional<DevToolsMessage> session = pipe_.request("Target.attachToTarget", attach);
    if (!session || session->failed || !session->result["sessionId"].isString()) {
        // The page exists but is not in views_ yet, so remove could not reach it; it is closed
        // here directly.
        pipe_.post("Target.closeTarget", attach);
        return false;
    }
    view->sessionId = session->result["sessionId"].asString();
    {
        // Entered before the set-up requests, since onEvent finds the view here by its session and
        // remove must find it if a request fails.
        std::lock_guard<std::mutex> lock(mutex_);
        views_[serial] = view;
        order_.push_back(serial);
    }
    // Waited for, so that the first page already has its bridge and every event of its load is heard.
    const std::string& s = view->sessionId;
    Json::Value binding = object();
    binding["name"] = kBinding;
    Json::Value script = object();
    script["source"] = kBridgeScript;
    // The binding comes before the script because the script does nothing on a page where the
    // binding function is absent.
    const std::pair<const char*, Json::Value> setUp[] = {
        {"Page.enable", object()},
        {"Runtime.enable", object()},
        {"Runtime.addBinding", binding},
        {"Page.addScriptToEvaluateOnNewDocument", script},
    };
    for (const auto& [method, params] : setUp) {
        std::optional<DevToolsMessage> answer = pipe_.request(method, params, s);
        if (!answer || answer->failed) {
            remove(serial);
            return false;
        }
    }
    return true;
}

// Forgets the view first and closes its page after the lock is released. An unknown serial is
// ignored, so removing twice does no harm. Code that already holds the view's shared_ptr can
// finish with it.
void BrowserWebViews::remove(int serial) {
    std::shared_ptr<View> view;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = views_.find(serial);
        if (it == views_.end()) {
            return;
        }
        view = it->second;
        views_.erase(it);
        // order_ and views_ must list the same serials, because pointer looks up each entry of
        // order_ without checking that it exists.
        order_.erase(std::remove(order_.begin(), order_.end(), serial), order_.end());
        if (pressed_ == serial) {
            pressed_ = -1;
        }
        if (focused_ == serial) {
            focused_ = -1;
        }
    }
    Json::Value params = object();
    params["targetId"] = view->targetId;
    pipe_.post("Target.closeTarget", params);
}

bool BrowserWebViews::has(int serial) const {
    return find(serial) != nullptr;
}

// Returns shared ownership, so the view outlives a remove that happens after the lock is released.
// The fields the lock guards still need it when they are used.
std::shared_ptr<BrowserWebViews::View> BrowserWebViews::find(int serial) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = views_.find(serial);
    return it == views_.end() ? nullptr : it->second;
}

std::shared_ptr<BrowserWebViews::View> BrowserWebViews::focusedView() const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = views_.find(focused_);
    return it == views_.end() ? nullptr : it->second;
}

// Null for a session that belongs to no view, such as one already removed; onEvent then drops the
// message.
std::shared_ptr<BrowserWebViews::View> BrowserWebViews::bySession(const std::string& sessionId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : views_) {
        if (entry.second->sessionId == sessionId) {
            return entry.second;
        }
    }
    return nullptr;
}

// Sends the view to a new address without waiting. The end of the load is reported later, from the
// answer below if the browser could not load the page, otherwise from the load event in onEvent.
void BrowserWebViews::navigate(int serial, const std::string& url) {
    std::shared_ptr<View> view = find(serial);
    if (!view) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the command goes out, so that busy is true from this call on. Raising
        // generation keeps a screenshot asked for earlier from counting as a picture of the new
        // page.
        view->loading = true;
        view->failedLoad = false;
        ++view->generation;
        view->freshPicture = false;
    }
    Json::Value params = object();
    params["url"] = resolveAssetURL(url, resourceRoot_);
    const std::string classPath = view->classPath;
    // A weak reference, so a pending answer does not keep a removed view alive; if the view has
    // gone, no load end is reported.
    std::weak_ptr<View> weak = view;
    pipe_.post("Page.navigate", params, view->sessionId, [this, weak, classPath](const DevToolsMessage& m) {
        std::shared_ptr<View> v = weak.lock();
        // The protocol can answer the request successfully and still report a failed load in
        // errorText, so both are checked.
        const bool failed =
            m.failed || (m.result["errorText"].isString() && !m.result["errorText"].asString().empty());
        if (!v || !failed) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The browser's own error page loads next; its load is not the page's.
            v->failedLoad = true;
            v->loading = false;
            v->loadState = "failed";
        }
        // Called after the lock is released, as it goes out to the log and the callbacks.
        endLoad(classPath, false);
    });
}

// Reuses one view under the serial kOutsidePage, creating it if needed, and lays it over the whole
// given area. Returns false when no browser page could be made.
bool BrowserWebViews::openOutside(const std::string& url, int width, int height) {
    if (!has(kOutsidePage) && !create(kOutsidePage, kOutsideClass)) {
        return false;
    }
    {
        // Over every view the app has: the newest in the window's order.
        std::lock_guard<std::mutex> lock(mutex_);
        order_.erase(std::remove(order_.begin(), order_.end(), kOutsidePage), order_.end());
        order_.push_back(kOutsidePage);
    }
    setFrame(kOutsidePage, 0, 0, width, height);
    setVisible(kOutsidePage, true);
    navigate(kOutsidePage, url);
    return true;
}

// Watches where the outside page is heading. Addresses that RegistrationReturn does not recognise
// are left to load as usual; a recognised one ends the visit and closes the page, whether or not
// it carried a name and password.
void BrowserWebViews::onOutsideNavigation(const std::string& url) {
    if (!RegistrationReturn::matches(url)) {
        return;
    }
    std::string username;
    std::string password;
    if (RegistrationReturn::credentials(url, username, password)) {
        log_.callback(HostClasses::kActivity, "nativeSetCredentialsAfterRegister",
                      HostLog::list({username, password}));
        HostCallbacks::sharedInstance()->nativeSetCredentialsAfterRegister(username, password);
    } else {
        log_.note(kOutsideClass, "register", "a registration return without a name and password",
                  HostLog::list({url}));
    }
    remove(kOutsidePage);
}

void BrowserWebViews::setFrame(int serial, int x, int y, int width, int height) {
    std::shared_ptr<View> view = find(serial);
    if (!view) {
        return;
    }
    // Only a change of size concerns the page. A move from x 0 to x 10 stays on this side, where x
    // and y serve the hit test and the conversion of pointer positions.
    bool resized;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        resized = view->width != width || view->height != height;
        view->x = x;
        view->y = y;
        view->width = width;
        view->height = height;
    }
    // An empty frame is remembered but not sent, so the page keeps its last real size.
    if (resized && width > 0 && height > 0) {
        Json::Value metrics = object();
        metrics["width"] = width;
        metrics["height"] = height;
        // A scale of 1 makes one page pixel one window pixel, which lets mouse convert positions
        // by subtraction alone.
        metrics["deviceScaleFactor"] = 1;
        metrics["mobile"] = false;
        pipe_.post("Emulation.setDeviceMetricsOverride", metrics, view->sessionId);
    }
}

void BrowserWebViews::setVisible(int serial, bool visible) {
    if (std::shared_ptr<View> view = find(serial)) {
        std::lock_guard<std::mutex> lock(mutex_);
        view->visible = visible;
    }
}

// Hides or restores the overflow of the current document's root element. The style is lost with
// the document, so the wish is kept in the view and onEvent applies it again after each successful
// load.
void BrowserWebViews::enableScroll(int serial, bool enabled) {
    std::shared_ptr<View> view = find(serial);
    if (!view) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        view->scroll = enabled;
    }
    Json::Value params = object();
    params["expression"] =
        std::string("document.documentElement && (document.documentElement.style.overflow = '") +
        (enabled ? "" : "hidden") + "')";
    pipe_.post("Runtime.evaluate", params, view->sessionId);
}

// Calls a global function of the page if it exists. The expression yields true after the call and
// false when there is no such function; any answer but true, including a failed request, is logged
// as not implemented.
void BrowserWebViews::callGame(int serial, const std::string& function) {
    std::shared_ptr<View> view = find(serial);
    if (!view) {
        return;
    }
    // `function` is one of the four fixed game names, never outside text.
    Json::Value params = object();
    params["expression"] =
        "(typeof window." + function + " === 'function') ? (window." + function + "(), true) : false";
    // Asks for the boolean itself in the answer instead of a handle to it.
    params["returnByValue"] = true;
    const std::string classPath = view->classPath;
    pipe_.post("Runtime.evaluate", params, view->sessionId,
               [this, classPath, function](const DevToolsMessage& m) {
                   const Json::Value& value = m.result["result"]["value"];
                   if (m.failed || !value.isBool() || !value.asBool()) {
                       log_.note(classPath, function, function + " not implemented");
                   }
               });
}

// Converts window coordinates to the view's own: with the view at x 100, a press at 130 reaches
// the page as 30.
void BrowserWebViews::mouse(const View& view, const char* type, int x, int y) {
    Json::Value params = object();
    params["type"] = type;
    params["x"] = x - view.x;
    params["y"] = y - view.y;
    params["button"] = "left";
    // The buttons still held after the event, so none on release and the left one otherwise.
    params["buttons"] = std::string(type) == "mouseReleased" ? 0 : 1;
    params["clickCount"] = 1;
    pipe_.post("Input.dispatchMouseEvent", params, view.sessionId);
}

// Routes a pointer event to a page and tells whether one took it. The press chooses the view;
// moves and the release follow that view even outside its frame, so a drag is not cut off at the
// edge.
bool BrowserWebViews::pointer(Pointer phase, int x, int y) {
    std::shared_ptr<View> target;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (phase == Pointer::Down) {
            pressed_ = -1;
            // Newest first, so that the view on top wins where frames overlap. The right and
            // bottom edges are outside: x 100 with width 50 covers 100 to 149.
            for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
                const View& v = *views_[*it];
                if (v.visible && x >= v.x && y >= v.y && x < v.x + v.width && y < v.y + v.height) {
                    // Pressing also moves the keyboard focus. A press that hits no view leaves
                    // focused_ as it was.
                    pressed_ = focused_ = v.serial;
                    break;
                }
            }
        }
        auto it = views_.find(pressed_);
        // No view holds the press: it hit none, it has ended, or its view was removed meanwhile.
        if (it == views_.end()) {
            return false;
        }
        target = it->second;
        // Input may change what the page shows, so the present picture no longer counts as fresh
        // and busy is true until a newer one arrives.
        ++target->generation;
        target->freshPicture = false;
        if (phase == Pointer::Up || phase == Pointer::Cancel) {
            pressed_ = -1;
        }
    }
    // A cancelled press is sent as a release too, so the page does not go on seeing the button
    // held.
    const char* type = phase == Pointer::Down   ? "mousePressed"
                       : phase == Pointer::Move ? "mouseMoved"
                                                : "mouseReleased";
    mouse(*target, type, x, y);
    return true;
}

// Inserts the text into the view last pressed. False when there is none or it is hidden, and
// nothing is sent.
bool BrowserWebViews::text(const std::string& text) {
    std::shared_ptr<View> view = focusedView();
    if (!view || !view->visible) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++view->generation;
        view->freshPicture = false;
    }
    Json::Value params = object();
    params["text"] = text;
    pipe_.post("Input.insertText", params, view->sessionId);
    return true;
}

bool BrowserWebViews::key(const std::string& key, int keyCode) {
    std::shared_ptr<View> view = focusedView();
    if (!view || !view->visible) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++view->generation;
        view->freshPicture = false;
    }
    // One call is a whole keystroke, down and then up; typed characters go through text instead.
    for (const char* type : {"rawKeyDown", "keyUp"}) {
        Json::Value params = object();
        params["type"] = type;
        params["key"] = key;
        params["code"] = key;
        params["windowsVirtualKeyCode"] = keyCode;
        pipe_.post("Input.dispatchKeyEvent", params, view->sessionId);
    }
    return true;
}

// Returns what is held now and, if due, asks for a newer capture without waiting, so the new
// picture appears in a later call. An unknown serial gives an empty Picture.
BrowserWebViews::Picture BrowserWebViews::picture(int serial) {
    Picture p;
    std::shared_ptr<View> view;
    int generation = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = views_.find(serial);
        if (it == views_.end()) {
            return p;
        }
        view = it->second;
        // Shares the bytes instead of copying them. They are constant, and a new capture replaces
        // the pointer, so a caller can go on reading an old picture.
        p.png = view->png;
        p.serial = view->pictureSerial;
        p.loadState = view->loadState;
        p.url = view->url;
        const auto now = std::chrono::steady_clock::now();
        // One capture at a time, at most about 30 a second: the page keeps running between them.
        // A capture asked for during a navigation may never be answered: after a second another goes.
        const auto since = now - view->lastCapture;
        if (!view->visible || since < std::chrono::milliseconds(33) ||
            (view->capturing && since < std::chrono::seconds(1))) {
            return p;
        }
        view->capturing = true;
        view->lastCapture = now;
        // Notes which state of the page the capture belongs to; -1 marks one asked for during a
        // load, which is not to count as fresh.
        generation = view->loading ? -1 : view->generation;
    }
    Json::Value params = object();
    // The bytes kept in the field png are therefore JPEG data.
    params["format"] = "jpeg";
    params["quality"] = 90;
    std::weak_ptr<View> weak = view;
    const int id = pipe_.post(
        "Page.captureScreenshot", params, view->sessionId,
        [this, weak, generation](const DevToolsMessage& m) {
            std::shared_ptr<View> v = weak.lock();
            if (!v) {
                return;
            }
            std::shared_ptr<const std::vector<unsigned char>> picture;
            if (!m.failed && m.result["data"].isString()) {
                // Decoded before the lock is taken, so that other calls do not wait for it.
                const std::string bytes = decodeBase64(m.result["data"].asString());
                picture = std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end());
            }
            std::lock_guard<std::mutex> lock(mutex_);
            v->capturing = false;
            // A failed or empty capture leaves the previous picture in place.
            if (picture && !picture->empty()) {
                v->png = std::move(picture);
                ++v->pictureSerial;
                // If a capture is asked for at generation 4 and a press raises it to 5, the
                // picture is stored and shown but not fresh; one asked for at 5 is. A view already
                // fresh stays so until input or navigation clears it.
                v->freshPicture = v->freshPicture || (generation == v->generation && !v->loading);
            }
        });
    // The command was not sent, so the mark is taken back at once; otherwise the next capture
    // would be held off for up to a second.
    if (id < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        view->capturing = false;
    }
    return p;
}

// True while a page loads or a visible view of real size still lacks a fresh picture. Hidden or
// empty views count only while loading, since picture makes no captures of hidden ones.
bool BrowserWebViews::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : views_) {
        const View& v = *entry.second;
        if (v.loading || (v.visible && v.width > 0 && v.height > 0 && !v.freshPicture)) {
            return true;
        }
    }
    return false;
}

// The address the main frame last reached, not one merely asked for; empty for an unknown serial.
std::string BrowserWebViews::currentURL(int serial) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = views_.find(serial);
    return it == views_.end() ? "" : it->second->url;
}

// Reports the start of a load to the callbacks matching the view's class: the plain ones for
// kNativeWebView, the xwalk ones for the rest. The outside page has no listener, so nothing is
// reported for it.
void BrowserWebViews::beginLoad(const std::string& classPath) {
    if (classPath == kOutsideClass) {
        return;
    }
    log_.callback(classPath, "nativeOnBeginLoad", HostLog::list({}));
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    classPath == HostClasses::kNativeWebView ? cb->nativeWebViewOnBeginLoad() : cb->xwalkWebViewOnBeginLoad();
}

// Counterpart of beginLoad with the same choice of callbacks. For the outside page a failure is
// only logged.
void BrowserWebViews::endLoad(const std::string& classPath, bool success) {
    if (classPath == kOutsideClass) {
        if (!success) {
            log_.note(kOutsideClass, "navigate", "the page did not load");
        }
        return;
    }
    log_.callback(classPath, "nativeOnEndLoad", HostLog::list({success}));
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    classPath == HostClasses::kNativeWebView ? cb->nativeWebViewOnEndLoad(success)
                                             : cb->xwalkWebViewOnEndLoad(success);
}

// Handles the browser's messages for one view, found by session; the local shared_ptr keeps it
// alive even when a branch removes it.
void BrowserWebViews::onEvent(const DevToolsMessage& m) {
    std::shared_ptr<View> view = bySession(m.sessionId);
    if (!view) {
        return;
    }
    const std::string& method = m.method;
    // The main frame is recognised by having the same id as its target; loads of inner frames are
    // not reported.
    const bool mainFrame = m.params["frameId"].isString() && m.params["frameId"].asString() == view->targetId;
    if (method == "Page.frameStartedLoading" && mainFrame) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // After a failed navigation the browser loads its own error page. Its start is ignored
            // here, and its load event below clears failedLoad and returns, so the listener hears
            // one failed end and no success after it.
            if (view->failedLoad) {
                return;
            }
            view->loading = true;
            view->loadState = "loading";
        }
        beginLoad(view->classPath);
    } else if (method == "Page.frameRequestedNavigation" && mainFrame && view->serial == kOutsidePage &&
               m.params["url"].isString()) {
        onOutsideNavigation(m.params["url"].asString());
    } else if (method == "Page.frameNavigated") {
        const Json::Value& frame = m.params["frame"];
        // A frame without a parent is the main one; inner frames do not change the view's address.
        if (frame.isObject() && !frame.isMember("parentId") && frame["url"].isString()) {
            std::lock_guard<std::mutex> lock(mutex_);
            view->url = frame["url"].asString();
        }
    } else if (method == "Page.loadEventFired") {
        bool scroll;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (view->failedLoad) {
                view->failedLoad = false;
                return;
            }
            view->loading = false;
            view->loadState = "loaded";
            scroll = view->scroll;
        }
        // The scroll setting was copied under the lock because enableScroll takes the same mutex
        // and would deadlock inside it.
        if (!scroll) {
            enableScroll(view->serial, false);
        }
        endLoad(view->classPath, true);
    } else if (method == "Page.javascriptDialogOpening") {
        // An open dialog holds up the page's scripts and nobody here can answer it, so it is
        // dismissed.
        Json::Value params = object();
        params["accept"] = false;
        pipe_.post("Page.handleJavaScriptDialog", params, view->sessionId);
    } else if (method == "Runtime.executionContextCreated") {
        const Json::Value& context = m.params["context"];
        const Json::Value& frame = context["auxData"]["frameId"];
        // Remembers the origin of each script context in an inner frame. Contexts of the main
        // frame are left out, and onBinding falls back to the view's own address for them.
        if (context["id"].isInt() && frame.isString() && frame.asString() != view->targetId) {
            std::lock_guard<std::mutex> lock(mutex_);
            view->innerContexts[context["id"].asInt()] =
                context["origin"].isString() ? context["origin"].asString() : std::string();
        }
    } else if (method == "Runtime.bindingCalled" && m.params["name"].asString() == kBinding &&
               m.params["payload"].isString()) {
        onBinding(*view, m.params["payload"].asString(),
                  m.params["executionContextId"].isInt() ? m.params["executionContextId"].asInt() : -1);
    }
}

// Takes apart a message sent by kBridgeScript, a JSON array led by the kind of call, such as
// ["closeMMO"] or ["call", name, json]. A page can call the binding directly with any text, so
// size, shape and types are checked, and whatever does not fit is dropped silently.
void BrowserWebViews::onBinding(const View& view, const std::string& payload, int contextId) {
    Json::Value call;
    // At most 1048576 bytes are parsed; the size is tested first so that longer text does not
    // reach the parser.
    const bool parsed = payload.size() <= (1u << 20) &&
                        eng::JsonReader::parse(payload.data(), payload.data() + payload.size(), call);
    if (!parsed || !call.isArray() || call.empty() || !call[0].isString()) {
        return;
    }
    const std::string kind = call[0].asString();
    if (view.serial == kOutsidePage) {
        return;  // an outside page is nobody's web view
    }
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    std::string url;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto inner = view.innerContexts.find(contextId);
        // The address handed on names the caller: the recorded origin for an inner frame, the full
        // page address for the main one.
        url = inner != view.innerContexts.end() ? inner->second : view.url;
    }
    // Each kind is accepted only from the view classes that have it: native calls from all but the
    // plain view, closing from the MMO view, pausing from the minigame view.
    if (kind == "call" && call.size() == 3 && call[1].isString() && call[2].isString() &&
        view.classPath != HostClasses::kNativeWebView) {
        const std::string name = call[1].asString();
        const std::string json = call[2].asString();
        log_.callback(view.classPath, "nativeOnNativeCall", HostLog::list({name, json, url}));
        cb->xwalkWebViewOnNativeCall(name, json, url);
    } else if (kind == "closeMMO" && view.classPath == HostClasses::kMMOWebView) {
        log_.callback(view.classPath, "nativeOnCloseMMO", HostLog::list({}));
        cb->nativeOnCloseMMO();
    } else if (kind == "pauseMinigame" && view.classPath == HostClasses::kMinigameWebView) {
        log_.callback(view.classPath, "nativeOnPauseMinigame", HostLog::list({}));
        cb->nativeOnPauseMinigame();
    }
}
