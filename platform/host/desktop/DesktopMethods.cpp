#include "host/desktop/DesktopMethods.h"

#include <string>
#include <utility>
#include <vector>

#include "host/HostClasses.h"
#include "host/desktop/BrowserWebViews.h"
#include "host/desktop/DesktopClassTable.h"
#include "host/desktop/DesktopFiles.h"
#include "host/desktop/DesktopHostConfig.h"
#include "host/desktop/DesktopObject.h"
#include "host/desktop/DesktopStandIns.h"
#include "host/desktop/DesktopUrlOpener.h"

namespace {

using Args = std::vector<HostValue>;

}  // namespace

// Meant to run before the library's calls come in. The handlers keep references to standIns,
// files, opener and browser, so these must live as long as the table is used; config is only read
// here. Handlers index their arguments without checking the count, so a call has to bring what its
// descriptor names.
void DesktopMethods::define(DesktopClassTable& classes, DesktopStandIns& standIns, DesktopFiles& files,
                            DesktopUrlOpener& opener, BrowserWebViews& browser,
                            const DesktopHostConfig& config) {
    namespace C = HostClasses;
    // The empty value that handlers with nothing to answer return; they capture it by copy,
    // because this local is gone when they run.
    const HostValue none;
    // Builds two branches under the abstract view: the plain view on one, and XWalk, minigame and
    // MMO on the other, each the parent of the next. A method defined on a parent serves its
    // subclasses, so an MMO view takes the game calls defined below for minigames, while plain and
    // XWalk views do not.
    classes.setParent(C::kNativeWebView, C::kAbstractWebView);
    classes.setParent(C::kXWalkWebView, C::kAbstractWebView);
    classes.setParent(C::kMinigameWebView, C::kXWalkWebView);
    classes.setParent(C::kMMOWebView, C::kMinigameWebView);

    // The activity.
    classes.define(C::kActivity, "isConnectionAvailable", C::kBoolQuery,
                   [](DesktopObject*, const Args&) { return HostValue::ofBool(true); });
    classes.define(C::kActivity, "isCompassAvailable", C::kBoolQuery,
                   [](DesktopObject*, const Args&) { return HostValue::ofBool(true); });
    classes.define(C::kActivity, "openURL", C::kStringArg, [&opener, none](DesktopObject*, const Args& a) {
        opener.open(a[0].asString());
        return none;
    });
    // Factories of the activity's process-wide objects: every call answers the same one.
    struct SharedFactory {
        const char* method;
        const char* descriptor;
        const char* classPath;
    };
    // A row gives the factory's name, its descriptor and the class of the object it answers.
    // Another shared service needs only a new row, as long as its factory ignores its arguments.
    const SharedFactory sharedFactories[] = {
        {"getAndroidUtils", C::kGetAndroidUtils, C::kAndroidUtils},
        {"getCompassReader", C::kGetCompassReader, C::kCompassReader},
        {"getRadioPlayer", C::kGetRadioPlayer, C::kRadioPlayer},
        {"getAnalytics", C::kGetAnalytics, C::kAnalytics},
    };
    for (const SharedFactory& f : sharedFactories) {
        // Copied into a string for the lambda to own, since f refers to an array that ends with
        // this function.
        const std::string classPath = f.classPath;
        classes.define(C::kActivity, f.method, f.descriptor,
                       [&standIns, classPath](DesktopObject*, const Args&) {
                           return HostValue::ofObject(standIns.shared(classPath));
                       });
    }
    // Unlike the shared factories, make produces a new object, so the library can hold several
    // banners.
    classes.define(C::kActivity, "createBannerAd", C::kCreateBannerAd,
                   [&standIns](DesktopObject*, const Args&) {
                       return HostValue::ofObject(standIns.make(C::kBannerAd));
                   });
    classes.define(C::kActivity, "createKeyboardInput", C::kCreateKeyboardInput,
                   [&standIns](DesktopObject*, const Args& a) {
                       std::shared_ptr<DesktopObject> field = standIns.make(C::kKeyboardInput);
                       // The library picks this id. DesktopInjector reports text changes and the
                       // done key with it, and uses it to find the field again when a change is
                       // undone.
                       field->keyboardId = a[0].asInt();
                       return HostValue::ofObject(field);
                   });
    // These four factories differ only in the class they make; for example, createProfileWebView
    // answers a minigame view, which therefore also takes the game calls.
    const std::pair<const char*, const char*> webFactories[] = {
        {"createNormalWebView", C::kNativeWebView},
        {"createProfileWebView", C::kMinigameWebView},
        {"createAvatarWebView", C::kXWalkWebView},
        {"createMMOWebView", C::kMMOWebView},
    };
    for (const auto& [factory, cls] : webFactories) {
        // The lambda captures this copy because a structured binding cannot be captured before
        // C++20.
        const std::string classPath = cls;
        classes.define(C::kActivity, factory, C::kCreateWebView,
                       [&standIns, &browser, classPath](DesktopObject*, const Args&) {
                           std::shared_ptr<DesktopObject> view = standIns.make(classPath);
                           // Opens the browser's side of the view under the object's serial
                           // number. The later visibility, frame, URL, scroll and game calls use
                           // the same number to reach the page, so this must come before the
                           // library gets the object.
                           browser.create(view->serial(), classPath);
                           return HostValue::ofObject(view);
                       });
    }
    // Kept out of the table above because its descriptor differs; it makes the same kind of view
    // as createProfileWebView.
    classes.define(C::kActivity, "createMinigamesWebView", C::kCreateMinigamesWebView,
                   [&standIns, &browser](DesktopObject*, const Args&) {
                       std::shared_ptr<DesktopObject> view = standIns.make(C::kMinigameWebView);
                       browser.create(view->serial(), C::kMinigameWebView);
                       return HostValue::ofObject(view);
                   });
    // Shared by banners and web views, so browser.remove is called with the serial number of
    // either. The object is marked and hidden, not freed, so a reference the library still holds
    // stays usable. An argument that is null or not a DesktopObject makes the cast yield null, and
    // the call does nothing.
    auto remove = [none, &browser](DesktopObject*, const Args& a) {
        if (auto* o = dynamic_cast<DesktopObject*>(a[0].asObject().get())) {
            o->removed = true;
            o->visible = false;
            browser.remove(o->serial());
        }
        return none;
    };
    classes.define(C::kActivity, "removeBannerAd", C::kRemoveBannerAd, remove);
    classes.define(C::kActivity, "removeWebView", C::kRemoveWebView, remove);

    // Utilities.
    const std::string appVersion = config.appVersion;
    // The versions and the density are copied into their handlers, so a later change to the config
    // does not show in the answers.
    const std::string buildVersion = config.buildVersion;
    const float density = config.density;
    classes.define(C::kAndroidUtils, "getAppVersion", C::kStringQuery,
                   [appVersion](DesktopObject*, const Args&) { return HostValue::ofString(appVersion); });
    classes.define(C::kAndroidUtils, "getBuildVersion", C::kStringQuery,
                   [buildVersion](DesktopObject*, const Args&) { return HostValue::ofString(buildVersion); });
    classes.define(C::kAndroidUtils, "getDensity", C::kFloatQuery,
                   [density](DesktopObject*, const Args&) { return HostValue::ofFloat(density); });
    classes.define(C::kAndroidUtils, "setWallpaper", C::kStringArg,
                   [&files, none](DesktopObject*, const Args& a) {
                       files.setWallpaper(a[0].asString());
                       return none;
                   });
    classes.define(C::kAndroidUtils, "shareImage", C::kPixelsArgs,
                   [&files, none](DesktopObject*, const Args& a) {
                       files.shareImage(a[0].asIntArray(), a[1].asInt(), a[2].asInt());
                       return none;
                   });
    // Uses shared, so repeated calls answer one and the same asset manager.
    classes.define(C::kAndroidUtils, "getAssetManager", C::kGetAssetManager,
                   [&standIns](DesktopObject*, const Args&) {
                       return HostValue::ofObject(standIns.shared(C::kAssetManager));
                   });
    classes.define(C::kEngineHelper, "getFilesInAssetsFolder", C::kListFolder,
                   [&files](DesktopObject*, const Args& a) {
                       return HostValue::ofStringArray(files.listFolder(a[0].asString()));
                   });

    // Keyboard field.
    classes.define(C::kKeyboardInput, "show", C::kVoid, [none](DesktopObject* self, const Args&) {
        // The keyboard handlers write straight through self, so they need a call on an existing
        // field. The same active flag is cleared by hide, by cleanup and by
        // DesktopInjector::keyboardDone.
        self->active = true;
        return none;
    });
    classes.define(C::kKeyboardInput, "hide", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->active = false;
        return none;
    });
    classes.define(C::kKeyboardInput, "isActive", C::kBoolQuery,
                   [](DesktopObject* self, const Args&) { return HostValue::ofBool(self->active); });
    classes.define(C::kKeyboardInput, "getInput", C::kStringQuery,
                   [](DesktopObject* self, const Args&) { return HostValue::ofString(self->text); });
    classes.define(C::kKeyboardInput, "setInput", C::kStringArg, [none](DesktopObject* self, const Args& a) {
        // Replaces the text without reporting it to the library. A listener can therefore correct
        // the field while it handles a text change without setting off another one.
        self->text = a[0].asString();
        return none;
    });
    classes.define(C::kKeyboardInput, "cleanup", C::kVoid, [none](DesktopObject* self, const Args&) {
        self->active = false;
        // Hides the field as well as marking it removed; its id and text stay in the object.
        self->removed = true;
        return none;
    });

    // Compass and radio.
    classes.define(C::kCompassReader, "startCompass", C::kBoolQuery,
                   [&standIns](DesktopObject*, const Args&) {
                       // Starting always succeeds and produces no heading by itself; headings
                       // arrive when nativeOnCompassUpdate is injected.
                       standIns.setCompassRunning(true);
                       return HostValue::ofBool(true);
                   });
    classes.define(C::kCompassReader, "stopCompass", C::kVoid,
                   [&standIns, none](DesktopObject*, const Args&) {
                       standIns.setCompassRunning(false);
                       return none;
                   });
    classes.define(C::kRadioPlayer, "play", C::kStringArg, [&standIns, none](DesktopObject*, const Args& a) {
        standIns.playRadio(a[0].asString());
        return none;
    });
    classes.define(C::kRadioPlayer, "stop", C::kVoid, [&standIns, none](DesktopObject*, const Args&) {
        standIns.stopRadio();
        return none;
    });

    // Analytics: the calls themselves are the record, in the host log.
    classes.define(C::kAnalytics, "trackScreen", C::kStringArg,
                   [none](DesktopObject*, const Args&) { return none; });
    classes.define(C::kAnalytics, "trackEvent", C::kThreeStrings,
                   [none](DesktopObject*, const Args&) { return none; });

    // Banner.
    classes.define(C::kBannerAd, "fromNativeSetPlacementId", C::kStringArg,
                   [none](DesktopObject* self, const Args& a) {
                       self->placement = a[0].asString();
                       return none;
                   });
    classes.define(C::kBannerAd, "fromNativeSetVisible", C::kBoolArg,
                   [none](DesktopObject* self, const Args& a) {
                       self->visible = a[0].asBool();
                       return none;
                   });
    // Takes x, y, width and height in that order: (10, 20, 300, 50) puts the corner at 10, 20 and
    // makes the view 300 wide and 50 high. Values are stored as given, with no check for negative
    // or zero sizes. The web views reuse it below.
    auto setFrame = [none](DesktopObject* self, const Args& a) {
        self->x = a[0].asInt();
        self->y = a[1].asInt();
        self->width = a[2].asInt();
        self->height = a[3].asInt();
        return none;
    };
    classes.define(C::kBannerAd, "fromNativeSetFrame", C::kFrameArgs, setFrame);
    classes.define(C::kBannerAd, "fromNativeLoadAd", C::kVoid, [none](DesktopObject* self, const Args&) {
        // Only records the request. The outcome comes as a separate event: an injected
        // nativeOnBannerAdLoad sets loadState to "loaded" on the newest banner.
        self->loadRequested = true;
        return none;
    });

    // Web views.
    classes.define(C::kAbstractWebView, "fromNativeSetWebViewVisible", C::kBoolArg,
                   [none, &browser](DesktopObject* self, const Args& a) {
                       // The web view handlers store the new value in the object first and then
                       // send that stored value to the page, so the two are given the same one.
                       // Defined on the abstract class, they serve all four concrete kinds of
                       // view.
                       self->visible = a[0].asBool();
                       browser.setVisible(self->serial(), self->visible);
                       return none;
                   });
    classes.define(C::kAbstractWebView, "fromNativeSetWebViewFrame", C::kFrameArgs,
                   [setFrame, &browser](DesktopObject* self, const Args& a) {
                       // Reuses the banner's frame handler for its effect on self and drops its
                       // answer; the fields it has just filled are what the browser receives.
                       setFrame(self, a);
                       browser.setFrame(self->serial(), self->x, self->y, self->width, self->height);
                       return HostValue();
                   });
    classes.define(C::kAbstractWebView, "fromNativeUpdateURL", C::kStringArg,
                   [none, &browser](DesktopObject* self, const Args& a) {
                       self->url = a[0].asString();
                       // Forgets the result of the previous page. The reset comes before navigate,
                       // so it cannot overwrite a state that is set once the navigation has begun.
                       self->loadState = "idle";
                       browser.navigate(self->serial(), self->url);
                       return none;
                   });
    classes.define(C::kAbstractWebView, "fromNativeEnableScroll", C::kBoolArg,
                   [none, &browser](DesktopObject* self, const Args& a) {
                       self->scroll = a[0].asBool();
                       browser.enableScroll(self->serial(), self->scroll);
                       return none;
                   });
    struct GameCall {
        const char* method;
        const char* state;
        const char* pageFunction;
    };
    // Start and resume both lead to "started", so the state tells whether the game is running, not
    // how it got there: start, pause, resume gives "started", "paused", "started". The page can
    // still tell them apart, because startGame and resumeGame are separate functions.
    const GameCall gameCalls[] = {
        {"fromNativeStartGame", "started", "startGame"},
        {"fromNativeFinishGame", "finished", "finishGame"},
        {"fromNativePauseGame", "paused", "pauseGame"},
        {"fromNativeResumeGame", "started", "resumeGame"},
    };
    for (const GameCall& call : gameCalls) {
        // Owned copies again, as the handlers outlive this array.
        const std::string newState = call.state;
        const std::string function = call.pageFunction;
        classes.define(C::kMinigameWebView, call.method, C::kVoid,
                       [none, newState, function, &browser](DesktopObject* self, const Args&) {
                           // Records the state without looking at the previous one, so a pause
                           // before any start is accepted and still passed on to the page.
                           self->gameState = newState;
                           browser.callGame(self->serial(), function);
                           return none;
                       });
    }
}
