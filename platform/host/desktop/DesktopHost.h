#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/desktop/DesktopObject.h"
#include "host/desktop/HostLog.h"

struct DesktopHostConfig {
    // Root of the packaged resources: the asset manager and the asset listing read below it.
    std::string resourceRoot;
    // Where setWallpaper and shareImage leave their pictures ("wallpaper.png", "shared_<n>.png").
    std::string dataDir;
    // The host log; empty: no log.
    std::string logPath;
    float density = 1.f;
    // Empty: the versions the program was built with.
    std::string appVersion;
    std::string buildVersion;
    // Reads an environment variable (null: the process environment); decides whether a display exists.
    std::function<const char*(const char*)> getenv;
    // Starts a program with the given argv, without a shell (null: posix_spawnp, not waited for).
    std::function<bool(const std::vector<std::string>&)> launch;
};

// What the window should draw for a host view that is shown: the banner rectangle or a web view frame
// with its address and load state. Positions are host pixels from the top left.
struct DesktopOverlayItem {
    std::string kind;  // "banner" or "webview"
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string label;
};

// The Linux host: every host service the library calls, implemented for the desktop runner, with
// recording stand-ins for the device views (keyboard field, compass, radio, banner, web views) whose
// events are injected by the window or the scenario. Every call and every injected callback is written
// to the host log. Thread-safe.
class DesktopHost : public HostBackend {
public:
    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;

    // False when a log path was given and the file could not be created.
    bool logReady() const { return _logReady; }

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
    // the newest web view unless qualified with its class: "NativeWebView.nativeOnBeginLoad". False, with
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
    std::vector<DesktopOverlayItem> overlayItems() const;
    int shownKeyboardId() const;  // -1 when none
    std::string keyboardText(int id) const;
    bool compassRunning() const;
    bool radioPlaying() const;
    std::string radioStream() const;

private:
    struct Method {
        std::string descriptor;
        std::function<HostValue(DesktopObject* self, const std::vector<HostValue>& args)> run;
    };
    struct Class {
        std::string parent;
        std::map<std::string, Method> methods;
    };

    void defineClasses();
    void define(const std::string& classPath, const std::string& method, const std::string& descriptor,
                std::function<HostValue(DesktopObject*, const std::vector<HostValue>&)> run);
    const Method* findMethod(const std::string& classPath, const std::string& method) const;
    std::optional<HostValue> invoke(const std::string& classPath, DesktopObject* self,
                                    const std::string& method, const std::string& descriptor,
                                    const std::vector<HostValue>& args);
    std::shared_ptr<DesktopObject> make(const std::string& classPath);
    void logCallback(const std::string& classPath, const std::string& callback, const Json::Value& args,
                     const Json::Value& result = Json::Value());
    // The shown field's text becomes next(text), reported to the library and undone when it refuses.
    bool changeShownText(const std::function<std::string(const std::string&)>& next);

    // Host services.
    void openURL(const std::string& url);
    void setWallpaper(const std::string& path);
    void shareImage(const std::vector<int32_t>& pixels, int width, int height);
    // The file below the resource root that `name` names; empty when it would leave the root.
    std::string resourcePath(const std::string& name) const;
    std::shared_ptr<DesktopObject> newestWebView() const;
    std::shared_ptr<DesktopObject> shownKeyboard() const;

    DesktopHostConfig _config;
    HostLog _log;
    bool _logReady = true;

    mutable std::recursive_mutex _mutex;
    std::map<std::string, Class> _classes;
    std::vector<std::weak_ptr<DesktopObject>> _objects;
    std::shared_ptr<DesktopObject> _androidUtils;
    std::shared_ptr<DesktopObject> _compass;
    std::shared_ptr<DesktopObject> _radio;
    std::shared_ptr<DesktopObject> _analytics;
    std::shared_ptr<DesktopObject> _assetManager;
    int _nextSerial = 1;
    bool _compassRunning = false;
    bool _radioPlaying = false;
    std::string _radioStream;
};
