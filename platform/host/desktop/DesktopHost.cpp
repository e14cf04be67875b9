#include "host/desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "host/desktop/PngFile.h"

#ifndef TARVELO_APP_VERSION
#define TARVELO_APP_VERSION "0.0"
#endif
#ifndef TARVELO_BUILD_VERSION
#define TARVELO_BUILD_VERSION "0"
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Args = std::vector<HostValue>;

// The last part of a class path, as the log names it.
std::string shortName(const std::string& classPath) {
    const size_t slash = classPath.rfind('/');
    return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

bool launchDetached(const std::vector<std::string>& argv) {
    std::vector<char*> cargv;
    for (const std::string& a : argv) {
        cargv.push_back(const_cast<char*>(a.c_str()));
    }
    cargv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) {
        return false;
    }
    // Reaped in the background so that the opener never lingers as a zombie.
    std::thread([pid]() {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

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

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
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
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

Json::Value list(std::initializer_list<Json::Value> values) {
    Json::Value out(Json::arrayValue);
    for (const Json::Value& v : values) {
        out.append(v);
    }
    return out;
}

bool fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostConfig config) : _config(std::move(config)) {
    if (_config.appVersion.empty()) {
        _config.appVersion = TARVELO_APP_VERSION;
    }
    if (_config.buildVersion.empty()) {
        _config.buildVersion = TARVELO_BUILD_VERSION;
    }
    if (!_config.getenv) {
        _config.getenv = [](const char* name) -> const char* { return std::getenv(name); };
    }
    if (!_config.launch) {
        _config.launch = launchDetached;
    }
    if (!_config.logPath.empty()) {
        _logReady = _log.open(_config.logPath);
    }
    defineClasses();
}

DesktopHost::~DesktopHost() = default;

void DesktopHost::logCallback(const std::string& classPath, const std::string& callback,
                              const Json::Value& args, const Json::Value& result) {
    _log.callback(classPath, callback, args, result);
}

void DesktopHost::define(const std::string& classPath, const std::string& method,
                         const std::string& descriptor,
                         std::function<HostValue(DesktopObject*, const Args&)> run) {
    _classes[classPath].methods[method] = Method{descriptor, std::move(run)};
}

std::shared_ptr<DesktopObject> DesktopHost::make(const std::string& classPath) {
    auto object = std::make_shared<DesktopObject>(classPath, _nextSerial++);
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::weak_ptr<DesktopObject>& w) { return w.expired(); }),
                   _objects.end());
    _objects.push_back(object);
    return object;
}

void DesktopHost::defineClasses() {
    namespace C = HostClasses;
    const HostValue none;
    _classes[C::kNativeWebView].parent = C::kAbstractWebView;
    _classes[C::kXWalkWebView].parent = C::kAbstractWebView;
    _classes[C::kMinigameWebView].parent = C::kXWalkWebView;
    _classes[C::kMMOWebView].parent = C::kMinigameWebView;

    // The activity.
    define(C::kActivity, "isConnectionAvailable", C::kBoolQuery,
           [](DesktopObject*, const Args&) { return HostValue::ofBool(true); });
    define(C::kActivity, "isCompassAvailable", C::kBoolQuery,
           [](DesktopObject*, const Args&) { return HostValue::ofBool(true); });
    define(C::kActivity, "openURL", C::kStringArg, [this, none](DesktopObject*, const Args& a) {
        openURL(a[0].asString());
        return none;
    });
    auto shared = [this](std::shared_ptr<DesktopObject>& slot, const char* cls) {
        if (!slot) {
            slot = make(cls);
        }
        return HostValue::ofObject(slot);
    };
    define(C::kActivity, "getAndroidUtils", C::kGetAndroidUtils, [this, shared](DesktopObject*, const Args&) {
        return shared(_androidUtils, HostClasses::kAndroidUtils);
    });
    define(C::kActivity, "getCompassReader", C::kGetCompassReader,
           [this, shared](DesktopObject*, const Args&) {
               return shared(_compass, HostClasses::kCompassReader);
           });
    define(C::kActivity, "getRadioPlayer", C::kGetRadioPlayer,
           [this, shared](DesktopObject*, const Args&) { return shared(_radio, HostClasses::kRadioPlayer); });
    define(C::kActivity, "getAnalytics", C::kGetAnalytics, [this, shared](DesktopObject*, const Args&) {
        return shared(_analytics, HostClasses::kAnalytics);
    });
    define(C::kActivity, "createBannerAd", C::kCreateBannerAd,
           [this](DesktopObject*, const Args&) { return HostValue::ofObject(make(HostClasses::kBannerAd)); });
    define(C::kActivity, "createKeyboardInput", C::kCreateKeyboardInput,
           [this](DesktopObject*, const Args& a) {
               std::shared_ptr<DesktopObject> field = make(HostClasses::kKeyboardInput);
               field->keyboardId = a[0].asInt();
               return HostValue::ofObject(field);
           });
    const std::pair<const char*, const char*> webFactories[] = {
        {"createNormalWebView", C::kNativeWebView},
        {"createProfileWebView", C::kMinigameWebView},
        {"createAvatarWebView", C::kXWalkWebView},
        {"createMMOWebView", C::kMMOWebView},
    };
    for (const auto& [factory, cls] : webFactories) {
        const std::string classPath = cls;
        define(C::kActivity, factory, C::kCreateWebView, [this, classPath](DesktopObject*, const Args&) {
            return HostValue::ofObject(make(classPath));
        });
    }
    define(C::kActivity, "createMinigamesWebView", C::kCreateMinigamesWebView,
           [this](DesktopObject*, const Args&) {
               return HostValue::ofObject(make(HostClasses::kMinigameWebView));
           });
    auto remove = [none](DesktopObject*, const Args& a) {
        if (auto* o = dynamic_cast<DesktopObject*>(a[0].asObject().get())) {
            o->removed = true;
            o->visible = false;
        }
        return none;
    };
    define(C::kActivity, "removeBannerAd", C::kRemoveBannerAd, remove);
    define(C::kActivity, "removeWebView", C::kRemoveWebView, remove);

    // Utilities.
    define(C::kAndroidUtils, "getAppVersion", C::kStringQuery,
           [this](DesktopObject*, const Args&) { return HostValue::ofString(_config.appVersion); });
    define(C::kAndroidUtils, "getBuildVersion", C::kStringQuery,
           [this](DesktopObject*, const Args&) { return HostValue::ofString(_config.buildVersion); });
    define(C::kAndroidUtils, "getDensity", C::kFloatQuery,
           [this](DesktopObject*, const Args&) { return HostValue::ofFloat(_config.density); });
    define(C::kAndroidUtils, "setWallpaper", C::kStringArg, [this, none](DesktopObject*, const Args& a) {
        setWallpaper(a[0].asString());
        return none;
    });
    define(C::kAndroidUtils, "shareImage", C::kPixelsArgs, [this, none](DesktopObject*, const Args& a) {
        shareImage(a[0].asIntArray(), a[1].asInt(), a[2].asInt());
        return none;
    });
    define(C::kAndroidUtils, "getAssetManager", C::kGetAssetManager,
           [this, shared](DesktopObject*, const Args&) {
               return shared(_assetManager, HostClasses::kAssetManager);
           });
    define(C::kEngineHelper, "getFilesInAssetsFolder", C::kListFolder, [this](DesktopObject*, const Args& a) {
        std::vector<std::string> names;
        const std::string dir = resourcePath(a[0].asString());
        std::error_code ec;
        if (!dir.empty() && fs::is_directory(dir, ec)) {
            for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
                names.push_back(e.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return HostValue::ofStringArray(std::move(names));
    });

    // Keyboard field.
    define(C::kKeyboardInput, "show", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->active = true;
        return none;
    });
    define(C::kKeyboardInput, "hide", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->active = false;
        return none;
    });
    define(C::kKeyboardInput, "isActive", C::kBoolQuery,
           [](DesktopObject* self, const Args&) { return HostValue::ofBool(self->active); });
    define(C::kKeyboardInput, "getInput", C::kStringQuery,
           [](DesktopObject* self, const Args&) { return HostValue::ofString(self->text); });
    define(C::kKeyboardInput, "setInput", C::kStringArg, [none](DesktopObject* self, const Args& a) {
        self->text = a[0].asString();
        return none;
    });
    define(C::kKeyboardInput, "cleanup", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->active = false;
        self->removed = true;
        return none;
    });

    // Compass and radio.
    define(C::kCompassReader, "startCompass", C::kBoolQuery, [this](DesktopObject*, const Args&) {
        _compassRunning = true;
        return HostValue::ofBool(true);
    });
    define(C::kCompassReader, "stopCompass", C::kVoid, [this, none](DesktopObject*, const Args&) {
        _compassRunning = false;
        return none;
    });
    define(C::kRadioPlayer, "play", C::kStringArg, [this, none](DesktopObject*, const Args& a) {
        _radioPlaying = true;
        _radioStream = a[0].asString();
        return none;
    });
    define(C::kRadioPlayer, "stop", C::kVoid, [this, none](DesktopObject*, const Args&) {
        _radioPlaying = false;
        return none;
    });

    // Analytics: the calls themselves are the record, in the host log.
    define(C::kAnalytics, "trackScreen", C::kStringArg, [none](DesktopObject*, const Args&) { return none; });
    define(C::kAnalytics, "trackEvent", C::kThreeStrings,
           [none](DesktopObject*, const Args&) { return none; });

    // Banner.
    define(C::kBannerAd, "fromNativeSetPlacementId", C::kStringArg,
           [none](DesktopObject* self, const Args& a) {
               self->placement = a[0].asString();
               return none;
           });
    define(C::kBannerAd, "fromNativeSetVisible", C::kBoolArg, [none](DesktopObject* self, const Args& a) {
        self->visible = a[0].asBool();
        return none;
    });
    auto setFrame = [none](DesktopObject* self, const Args& a) {
        self->x = a[0].asInt();
        self->y = a[1].asInt();
        self->width = a[2].asInt();
        self->height = a[3].asInt();
        return none;
    };
    define(C::kBannerAd, "fromNativeSetFrame", C::kFrameArgs, setFrame);
    define(C::kBannerAd, "fromNativeLoadAd", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->loadRequested = true;
        return none;
    });

    // Web views.
    define(C::kAbstractWebView, "fromNativeSetWebViewVisible", C::kBoolArg,
           [none](DesktopObject* self, const Args& a) {
               self->visible = a[0].asBool();
               return none;
           });
    define(C::kAbstractWebView, "fromNativeSetWebViewFrame", C::kFrameArgs, setFrame);
    define(C::kAbstractWebView, "fromNativeUpdateURL", C::kStringArg,
           [none](DesktopObject* self, const Args& a) {
               self->url = a[0].asString();
               self->loadState = "idle";
               return none;
           });
    define(C::kAbstractWebView, "fromNativeEnableScroll", C::kBoolArg,
           [none](DesktopObject* self, const Args& a) {
               self->scroll = a[0].asBool();
               return none;
           });
    const std::pair<const char*, const char*> gameCalls[] = {
        {"fromNativeStartGame", "started"},
        {"fromNativeFinishGame", "finished"},
        {"fromNativePauseGame", "paused"},
        {"fromNativeResumeGame", "started"},
    };
    for (const auto& [method, state] : gameCalls) {
        const std::string newState = state;
        define(C::kMinigameWebView, method, C::kVoid, [none, newState](DesktopObject* self, const Args&) {
            self->gameState = newState;
            return none;
        });
    }
}

const DesktopHost::Method* DesktopHost::findMethod(const std::string& classPath,
                                                   const std::string& method) const {
    std::string cls = classPath;
    for (int depth = 0; depth < 16 && !cls.empty(); ++depth) {
        auto c = _classes.find(cls);
        if (c == _classes.end()) {
            return nullptr;
        }
        auto m = c->second.methods.find(method);
        if (m != c->second.methods.end()) {
            return &m->second;
        }
        cls = c->second.parent;
    }
    return nullptr;
}

std::optional<HostValue> DesktopHost::invoke(const std::string& classPath, DesktopObject* self,
                                             const std::string& method, const std::string& descriptor,
                                             const Args& args) {
    const int object = self ? self->serial() : HostLog::kNoObject;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    const Method* m = findMethod(classPath, method);
    // Like the JVM, a method is found by its name and descriptor together.
    if (!m || m->descriptor != descriptor) {
        _log.missing(classPath, object, method);
        return std::nullopt;
    }
    _log.call(classPath, object, method, args);
    return m->run(self, args);
}

std::optional<HostValue> DesktopHost::callStatic(const std::string& classPath, const std::string& method,
                                                 const std::string& descriptor, const Args& args) {
    return invoke(classPath, nullptr, method, descriptor, args);
}

std::optional<HostValue> DesktopHost::callMethod(const HostObject& object, const std::string& method,
                                                 const std::string& descriptor, const Args& args) {
    // Objects of another back end are not ours to call.
    auto* self = dynamic_cast<DesktopObject*>(const_cast<HostObject*>(&object));
    if (!self) {
        _log.missing(object.className(), HostLog::kNoObject, method);
        return std::nullopt;
    }
    return invoke(self->className(), self, method, descriptor, args);
}

std::optional<std::vector<unsigned char>> DesktopHost::readAsset(const HostObject& assetManager,
                                                                 const std::string& path) {
    if (!dynamic_cast<const DesktopObject*>(&assetManager) ||
        assetManager.className() != HostClasses::kAssetManager) {
        return std::nullopt;
    }
    const std::string file = resourcePath(path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in || fs::is_directory(file)) {
        _log.note(HostClasses::kAssetManager, "readAsset", "unreadable", list({path}));
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    _log.note(HostClasses::kAssetManager, "readAsset", std::to_string(bytes.size()) + " bytes", list({path}));
    return bytes;
}

bool DesktopHost::removeMethod(const std::string& classPath, const std::string& method) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    auto c = _classes.find(classPath);
    return c != _classes.end() && c->second.methods.erase(method) > 0;
}

std::string DesktopHost::resourcePath(const std::string& name) const {
    if (_config.resourceRoot.empty() || name.find('\0') != std::string::npos) {
        return "";
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(_config.resourceRoot, ec), ec);
    if (ec) {
        return "";
    }
    const fs::path candidate = fs::path(name).is_absolute() ? fs::path(name) : root / name;
    const fs::path resolved = fs::weakly_canonical(candidate, ec);
    if (ec) {
        return "";
    }
    // Inside the root, component by component (so "/res-other" is not inside "/res").
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) {
            break;  // a trailing separator of the root
        }
        if (p == resolved.end() || *p != *r) {
            return "";
        }
    }
    return resolved.string();
}

void DesktopHost::openURL(const std::string& url) {
    const char* x11 = _config.getenv("DISPLAY");
    const char* wayland = _config.getenv("WAYLAND_DISPLAY");
    const bool display = (x11 && *x11) || (wayland && *wayland);
    if (!display) {
        _log.note(HostClasses::kActivity, "openURL", "no display: not opened", list({url}));
        return;
    }
    // A leading '-' would reach xdg-open as an option, not as an address.
    if (url.empty() || url[0] == '-') {
        _log.note(HostClasses::kActivity, "openURL", "refused", list({url}));
        return;
    }
    const bool started = _config.launch({"xdg-open", url});
    _log.note(HostClasses::kActivity, "openURL", started ? "xdg-open started" : "xdg-open could not start",
              list({url}));
}

void DesktopHost::setWallpaper(const std::string& path) {
    const std::string source = resourcePath(path);
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec)) {
        _log.note(HostClasses::kAndroidUtils, "setWallpaper", "not a packaged picture", list({path}));
        return;
    }
    const fs::path target = fs::path(_config.dataDir) / "wallpaper.png";
    const fs::path partial = fs::path(_config.dataDir) / "wallpaper.png.part";
    // Copied beside the old wallpaper and renamed over it, so a failed copy never loses the old one.
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::rename(partial, target, ec);
    }
    if (ec) {
        fs::remove(partial, ec);
        _log.note(HostClasses::kAndroidUtils, "setWallpaper", "could not be written", list({path}));
        return;
    }
    _log.note(HostClasses::kAndroidUtils, "setWallpaper", "wrote", list({path, target.string()}));
}

void DesktopHost::shareImage(const std::vector<int32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        _log.note(HostClasses::kAndroidUtils, "shareImage",
                  "refused: " + std::to_string(pixels.size()) + " pixels for " + std::to_string(width) + "x" +
                      std::to_string(height));
        return;
    }
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = fs::path(_config.dataDir) / ("shared_" + std::to_string(n) + ".png");
        if (!fs::exists(target, ec)) {
            break;
        }
    }
    const std::vector<uint32_t> argb(pixels.begin(), pixels.end());
    if (!PngFile::writeARGB(target.string(), argb, width, height)) {
        _log.note(HostClasses::kAndroidUtils, "shareImage", "could not write", list({target.string()}));
        return;
    }
    _log.note(HostClasses::kAndroidUtils, "shareImage", "wrote", list({target.string()}));
}

std::shared_ptr<DesktopObject> DesktopHost::newestWebView() const {
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
        std::shared_ptr<DesktopObject> o = it->lock();
        if (o && !o->removed && findMethod(o->className(), "fromNativeUpdateURL")) {
            return o;
        }
    }
    return nullptr;
}

std::shared_ptr<DesktopObject> DesktopHost::shownKeyboard() const {
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
        std::shared_ptr<DesktopObject> o = it->lock();
        if (o && !o->removed && o->className() == HostClasses::kKeyboardInput && o->active) {
            return o;
        }
    }
    return nullptr;
}

bool DesktopHost::inject(const std::string& callback, const std::vector<std::string>& args,
                         std::string* error) {
    namespace C = HostClasses;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    std::string qualifier;
    std::string name = callback;
    const size_t dot = callback.find('.');
    if (dot != std::string::npos) {
        qualifier = callback.substr(0, dot);
        name = callback.substr(dot + 1);
    }
    auto arity = [&](size_t n) {
        return args.size() == n ||
               fail(error, callback + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    };
    auto plain = [&](const char* cls, const char* native, void (HostCallbacks::*deliver)()) {
        if (name != native) {
            return false;
        }
        logCallback(cls, native, list({}));
        (cb->*deliver)();
        return true;
    };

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
            std::lock_guard<std::recursive_mutex> lock(_mutex);
            for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
                std::shared_ptr<DesktopObject> o = it->lock();
                if (o && !o->removed && o->className() == C::kBannerAd) {
                    o->loadState = "loaded";
                    break;
                }
            }
        }
        logCallback(C::kBannerAd, name, list({}));
        cb->nativeOnBannerAdLoad();
        return true;
    }
    if (name == "nativeSetCredentialsAfterRegister") {
        if (!arity(2)) {
            return false;
        }
        logCallback(C::kActivity, name, list({args[0], args[1]}));
        cb->nativeSetCredentialsAfterRegister(args[0], args[1]);
        return true;
    }
    if (name == "nativeGetLocalizedString") {
        if (!arity(1)) {
            return false;
        }
        const std::string answer = cb->nativeGetLocalizedString(args[0]);
        logCallback(C::kAndroidUtils, name, list({args[0]}), answer);
        return true;
    }
    if (name == "nativeOnKeyboardInputTextChanged" || name == "nativeOnKeyboardInputDone") {
        int id = 0;
        if (!arity(1)) {
            return false;
        }
        if (!parseInt(args[0], id)) {
            return fail(error, callback + ": not an input id: " + args[0]);
        }
        logCallback(C::kKeyboardInput, name, list({id}));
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
        logCallback(C::kCompassReader, name, list({static_cast<double>(heading)}));
        cb->nativeOnCompassUpdate(heading);
        return true;
    }
    if (name == "nativeOnMetadataReceived") {
        if (!arity(1)) {
            return false;
        }
        logCallback(C::kRadioPlayer, name, list({args[0]}));
        cb->nativeOnMetadataReceived(args[0]);
        return true;
    }
    if (name == "nativeOnBeginLoad" || name == "nativeOnEndLoad" || name == "nativeOnNativeCall") {
        bool success = false;
        if (name == "nativeOnEndLoad" && (!arity(1) || !parseBool(args[0], success))) {
            return fail(error, callback + " takes true or false");
        }
        if (name == "nativeOnNativeCall" && !arity(2)) {
            return false;
        }
        bool plainView = false;
        {
            std::lock_guard<std::recursive_mutex> lock(_mutex);
            std::shared_ptr<DesktopObject> view = newestWebView();
            if (!view) {
                return fail(error, callback + ": no web view");
            }
            plainView = view->className() == C::kNativeWebView;
            if (qualifier == shortName(C::kNativeWebView)) {
                plainView = true;
            } else if (qualifier == shortName(C::kXWalkWebView)) {
                plainView = false;
            } else if (!qualifier.empty()) {
                return fail(error, callback + ": no such web view class");
            }
            if (name == "nativeOnNativeCall" && plainView) {
                return fail(error, callback + ": the plain web view makes no native calls");
            }
            if (name == "nativeOnBeginLoad") {
                view->loadState = "loading";
            } else if (name == "nativeOnEndLoad") {
                view->loadState = success ? "loaded" : "failed";
            }
        }
        const char* cls = plainView ? C::kNativeWebView : C::kXWalkWebView;
        if (name == "nativeOnBeginLoad") {
            logCallback(cls, name, list({}));
            plainView ? cb->nativeWebViewOnBeginLoad() : cb->xwalkWebViewOnBeginLoad();
        } else if (name == "nativeOnEndLoad") {
            logCallback(cls, name, list({success}));
            plainView ? cb->nativeWebViewOnEndLoad(success) : cb->xwalkWebViewOnEndLoad(success);
        } else {
            logCallback(cls, name, list({args[0], args[1]}));
            cb->xwalkWebViewOnNativeCall(args[0], args[1]);
        }
        return true;
    }
    return fail(error, "unknown host callback: " + callback);
}

bool DesktopHost::typeText(const std::string& text) {
    return changeShownText([&text](const std::string& before) { return before + text; });
}

bool DesktopHost::setText(const std::string& text) {
    return changeShownText([&text](const std::string&) { return text; });
}

bool DesktopHost::changeShownText(const std::function<std::string(const std::string&)>& next) {
    int id = -1;
    std::string before;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        std::shared_ptr<DesktopObject> field = shownKeyboard();
        if (!field) {
            return false;
        }
        id = field->keyboardId;
        before = field->text;
        field->text = next(before);
    }
    logCallback(HostClasses::kKeyboardInput, "nativeOnKeyboardInputTextChanged", list({id}));
    if (!HostCallbacks::sharedInstance()->nativeOnKeyboardInputTextChanged(id)) {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        for (const std::weak_ptr<DesktopObject>& w : _objects) {
            std::shared_ptr<DesktopObject> o = w.lock();
            if (o && o->className() == HostClasses::kKeyboardInput && o->keyboardId == id) {
                o->text = before;
            }
        }
        _log.note(HostClasses::kKeyboardInput, "nativeOnKeyboardInputTextChanged", "change refused",
                  list({id}));
    }
    return true;
}

bool DesktopHost::keyboardDone() {
    int id = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        std::shared_ptr<DesktopObject> field = shownKeyboard();
        if (!field) {
            return false;
        }
        id = field->keyboardId;
        field->active = false;
    }
    logCallback(HostClasses::kKeyboardInput, "nativeOnKeyboardInputDone", list({id}));
    HostCallbacks::sharedInstance()->nativeOnKeyboardInputDone(id);
    return true;
}

std::vector<DesktopOverlayItem> DesktopHost::overlayItems() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::vector<DesktopOverlayItem> items;
    for (const std::weak_ptr<DesktopObject>& w : _objects) {
        std::shared_ptr<DesktopObject> o = w.lock();
        if (!o || o->removed || !o->visible) {
            continue;
        }
        DesktopOverlayItem item;
        item.x = o->x;
        item.y = o->y;
        item.width = o->width;
        item.height = o->height;
        if (o->className() == HostClasses::kBannerAd) {
            item.kind = "banner";
            item.label = "banner " + o->placement + (o->loadState == "loaded" ? "" : " (not loaded)");
        } else {
            item.kind = "webview";
            item.label = o->url + " (" + o->loadState + ")";
        }
        items.push_back(item);
    }
    return items;
}

int DesktopHost::shownKeyboardId() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::shared_ptr<DesktopObject> field = shownKeyboard();
    return field ? field->keyboardId : -1;
}

std::string DesktopHost::keyboardText(int id) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (const std::weak_ptr<DesktopObject>& w : _objects) {
        std::shared_ptr<DesktopObject> o = w.lock();
        if (o && !o->removed && o->className() == HostClasses::kKeyboardInput && o->keyboardId == id) {
            return o->text;
        }
    }
    return "";
}

bool DesktopHost::compassRunning() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _compassRunning;
}

bool DesktopHost::radioPlaying() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _radioPlaying;
}

std::string DesktopHost::radioStream() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _radioStream;
}
