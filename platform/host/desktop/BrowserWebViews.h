#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/desktop/DevToolsPipe.h"

class HostLog;

// The desktop host's web views on a real browser engine: one page target of one headless browser per
// host web view, started with the first view. Addresses, frames, visibility and scrolling reach the page;
// its load start and end, its native calls (through `window.nativeBridge.call(name, jsonText)`, a binding
// the page sees from its first script on) and its close and pause buttons come back as the host callbacks
// of the view's class; its screen frames are kept for the window to draw; taps and keys the window routes
// here go to the page. Every callback is written to the host log.
//
// When the browser cannot start, available() is false from then on, the log says why once and the
// caller keeps its drawn stand-ins. Thread-safe; callbacks are handed to HostCallbacks from the reader
// thread, which never takes the caller's locks.
class BrowserWebViews {
public:
    enum class Pointer { Down, Move, Up, Cancel };

    // `program` is the browser to start ("chromium"); `resourceRoot` serves file:///android_asset/.
    BrowserWebViews(std::string program, std::string resourceRoot, HostLog& log);
    ~BrowserWebViews();

    // Starts the browser on first use; false (for good) when it cannot.
    bool available();

    // A page target for the host object `serial` of `classPath`. False when it cannot be made.
    bool create(int serial, const std::string& classPath);
    void remove(int serial);
    bool has(int serial) const;
    void navigate(int serial, const std::string& url);
    // Host pixels from the top left of the window.
    void setFrame(int serial, int x, int y, int width, int height);
    void setVisible(int serial, bool visible);
    void enableScroll(int serial, bool enabled);
    // Calls the page's global function `function` (startGame, ...); "<function> not implemented" in the
    // log when the page has none.
    void callGame(int serial, const std::string& function);

    // The newest shown view under the point (host pixels) takes the press and what follows it, up to the
    // release, in its own coordinates. False when the point is outside every shown view.
    bool pointer(Pointer phase, int x, int y);
    // Keys go to the view that took the last press, while it is shown. False when there is none.
    bool text(const std::string& text);
    bool key(const std::string& key, int keyCode);

    // The latest picture of the page (JPEG bytes, the view's size) and a number that changes with it; null
    // before the first. Asking starts the next capture when none is under way (about 30 a second at most),
    // so pictures follow the window's frames.
    struct Picture {
        std::shared_ptr<const std::vector<unsigned char>> png;
        int serial = 0;
        std::string loadState;
        std::string url;
    };
    Picture picture(int serial);

    // True while a page is loading, or a shown page has no picture taken since its load ended or since
    // the last input it was given: what a scenario waits for before it looks.
    bool busy() const;

    // The address the page is on now (after redirects and the page's own navigation).
    std::string currentURL(int serial) const;

    // The outside browser's page, as a browser shows a page over the app: an address the app opens that
    // expects the registration's return (RegistrationReturn) gets a page of its own over the whole window
    // (`width` x `height` host pixels), which takes the window's input like any shown view. When that
    // page goes to the return, it closes, and the name and password the return carries become the
    // host's nativeSetCredentialsAfterRegister (a return without them only closes it). Its loads are no
    // web view's. False when the browser is not available.
    static constexpr int kOutsidePage = -2;
    bool openOutside(const std::string& url, int width, int height);

    // How file:///android_asset/ addresses reach the browser.
    static std::string resolveAssetURL(const std::string& url, const std::string& resourceRoot);

private:
    struct View {
        int serial = 0;
        std::string classPath;
        std::string targetId;
        std::string sessionId;
        std::string url;
        int x = 0, y = 0, width = 0, height = 0;
        bool visible = false;
        bool scroll = true;
        bool loading = false;
        bool failedLoad = false;
        std::string loadState = "idle";
        std::shared_ptr<const std::vector<unsigned char>> png;
        int pictureSerial = 0;
        bool capturing = false;
        // Raised by a load and by input; a picture is fresh when it was asked for at the current one.
        int generation = 0;
        bool freshPicture = false;
        // Script contexts of the page's inner frames, by id, with their frame's origin: a call made from
        // one of them is reported with that origin, not the page's address.
        std::map<int, std::string> innerContexts;
        std::chrono::steady_clock::time_point lastCapture;
    };

    void onEvent(const DevToolsMessage& message);
    void onBinding(const View& view, const std::string& payload, int contextId);
    void onOutsideNavigation(const std::string& url);
    void beginLoad(const std::string& classPath);
    void endLoad(const std::string& classPath, bool success);
    std::shared_ptr<View> find(int serial) const;
    std::shared_ptr<View> bySession(const std::string& sessionId) const;
    std::shared_ptr<View> focusedView() const;
    void mouse(const View& view, const char* type, int x, int y);

    std::string program_;
    std::string resourceRoot_;
    HostLog& log_;
    DevToolsPipe pipe_;
    enum class State { Unstarted, Running, Unavailable } state_ = State::Unstarted;

    mutable std::mutex mutex_;
    std::map<int, std::shared_ptr<View>> views_;
    std::vector<int> order_;  // creation order, newest last
    int pressed_ = -1;        // the view that took the current press
    int focused_ = -1;        // the view that took the last press
};
