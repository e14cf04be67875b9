#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/desktop/BrowserWebViews.h"
#include "host/desktop/DesktopClassTable.h"
#include "host/desktop/DesktopFiles.h"
#include "host/desktop/DesktopHostConfig.h"
#include "host/desktop/DesktopInjector.h"
#include "host/desktop/DesktopOverlayItem.h"
#include "host/desktop/DesktopRadio.h"
#include "host/desktop/DesktopStandIns.h"
#include "host/desktop/DesktopUrlOpener.h"
#include "host/desktop/HostLog.h"

// The Linux host: every host service the library calls, implemented for the desktop runner. Web views
// are real pages on a headless browser (BrowserWebViews) when one is configured and starts, drawn
// stand-ins otherwise; the radio is a real stream player (DesktopRadio); the other device views
// (keyboard field, compass, banner) are recording stand-ins whose events are injected by the window or
// the scenario. Every call and every injected callback is written to the host log. Thread-safe.
class DesktopHost : public HostBackend {
public:
    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;

    // False when a log path was given and the file could not be created.
    bool logReady() const { return logReady_; }

    std::optional<HostValue> callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& descriptor,
                                        const std::vector<HostValue>& args) override;
    std::optional<HostValue> callMethod(const HostObject& object, const std::string& method,
                                        const std::string& descriptor,
                                        const std::vector<HostValue>& args) override;
    std::optional<std::vector<unsigned char>> readAsset(const HostObject& assetManager,
                                                        const std::string& path) override;

    // Takes a method away from a class, so that calls to it (and to subclasses that inherit it) are
    // missing. False when there was no such method.
    bool removeMethod(const std::string& classPath, const std::string& method);

    // Delivers a host callback by its native name, with the scenario's words as arguments, e.g.
    // ("nativeOnCompassUpdate", {"90"}) or ("nativeOnEndLoad", {"true"}). A web view callback goes to
    // the newest web view unless qualified with its class: "NativeWebView.nativeOnBeginLoad".
    // "nativeOnNativeCall" takes the call's name, its JSON and, optionally, the calling page. False, with
    // the reason in `error`, for an unknown name, wrong arguments or no object to take it.
    bool inject(const std::string& callback, const std::vector<std::string>& args,
                std::string* error = nullptr);
    // Typing into the shown keyboard field: appends the text (undone when the library refuses it) and
    // reports the change. False when no field is shown.
    bool typeText(const std::string& text);
    // The shown field's whole text changes to `text`, as when the device's keyboard replaces it (a
    // suggestion taken, the field cleared); the previous text comes back when the library refuses the
    // change. False when no field is shown.
    bool setText(const std::string& text);
    // The field's done key: hides the shown field and reports it. False when no field is shown.
    bool keyboardDone();

    // Stand-in state for the window and for tests.
    // Asking also starts the next capture of each shown page.
    std::vector<DesktopOverlayItem> overlayItems();
    int shownKeyboardId() const;  // -1 when none
    std::string keyboardText(int id) const;
    bool compassRunning() const;
    bool radioPlaying() const;
    std::string radioStream() const;

    // The web views' browser engine (see BrowserWebViews): whether it runs, the address a view's page is
    // on, and the window's input for the pages. A pointer event inside a shown web view goes to its page
    // and answers true; the window then keeps it from the app.
    bool webEngineRunning();
    bool webViewsBusy() const { return browser_.busy(); }
    std::string webViewPageURL(int serial) const;
    bool webViewPointer(BrowserWebViews::Pointer phase, int x, int y);
    bool webViewText(const std::string& text);
    bool webViewKey(const std::string& key, int keyCode);

private:
    std::optional<HostValue> invoke(const std::string& classPath, DesktopObject* self,
                                    const std::string& method, const std::string& descriptor,
                                    const std::vector<HostValue>& args);

    DesktopHostConfig config_;
    HostLog log_;
    bool logReady_ = true;

    // Guards the class table and the stand-ins.
    mutable std::recursive_mutex mutex_;
    DesktopClassTable classes_;
    DesktopStandIns standIns_;
    DesktopFiles files_;
    DesktopUrlOpener opener_;
    BrowserWebViews browser_;
    DesktopInjector injector_;
    // Last: stopped (and its bus thread joined) before anything it reports to goes.
    DesktopRadio radio_;
};
