/*
 * Brings the application up in a fixed order and holds the textures that must stay loaded.
 * applicationDidFinishLaunching prepares the view and file lookup, connects the host's callbacks,
 * installs the app-wide pieces and only then runs the first scene. The language is read once in
 * wireLanguage and handed on to the database naming and the service settings. The pinned textures
 * live in one list shared by the static methods.
 */
#include "startup/AppDelegate.h"

#include "account/AccountDialogsPresenter.h"
#include "app/FrameServices.h"
#include "app/TextureCacheCleaner.h"
#include "engine/Files.h"
#include "engine/Ptr.h"
#include "engine/Stage.h"
#include "engine/Viewport.h"
#include "engine/render/Surface.h"
#include "engine/render/SurfaceCache.h"
#include "events/EventsNotifier.h"
#include "host/AndroidUtils.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "net/ConnectionMonitor.h"
#include "profile/DebugLayer.h"
#include "service/ServiceEnvironment.h"
#include "startup/AppScreens.h"
#include "startup/LaunchLayer.h"
#include "storage/AppVersion.h"
#include "storage/DatabaseFiles.h"
#include "ui/BackKeyHandler.h"
#include "ui/UIUtils.h"

namespace {

// Each entry holds a reference to its surface. The list is created on first use and lasts until
// the process ends, unless releasePinnedTextures empties it sooner.
std::vector<eng::Ptr<eng::Surface>>& pinned() {
    static std::vector<eng::Ptr<eng::Surface>> surfaces;
    return surfaces;
}

}  // namespace

std::vector<std::string> AppDelegate::searchPaths() {
    return {"spritehelper", "graphics/sd/sheets", "graphics/sd", "comics_creator/sd"};
}

std::vector<std::string> AppDelegate::pinnedTextures() {
    return {"ui_assets.png", "ui_popup_full.png", "ui_popups.png"};
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Stage* stage = eng::Stage::instance();
    eng::Viewport* view = stage->viewport();
    // A view that already exists is kept, but the design size below is applied to it all the same.
    if (!view->hasView()) {
        view->createView(kViewName);
    }
    view->setDesign(UIUtils::originalDesignSize(), eng::Viewport::Fit::FixedHeight);
    // The interval is in seconds, about 0.0167 for 60 frames a second.
    stage->setFrameInterval(1.0 / 60.0);
    // Must come before the preload, because the pinned textures are given as bare file names that
    // are looked up through these paths.
    eng::Files::instance()->setSearchPaths(searchPaths());
    preloadTextures(pinnedTextures());

    // Must come before handleVersionChange, since it registers the functions that supply the app
    // and build version.
    wireHost();
    AppVersion::handleVersionChange();

    FrameServices::installOverlay();
    DebugLayer::install();
    AccountDialogsPresenter::install();
    AppScreens::install();
    // The overlay, dialogs and screens are installed before this, so the launch scene can count on
    // them from its start.
    stage->runFirst(LaunchLayer::scene());
    TextureCacheCleaner::sharedCleaner()->enable();
    return true;
}

void AppDelegate::wireHost() {
    // The host back end itself is chosen by the platform before start-up; here the library's own
    // pieces learn to ask it, and the host's callbacks find their listeners.
    httphelper::ConnectionMonitor::setQuery(&HostActivity::isConnectionAvailable);
    AppVersion::setVersionProviders(&AndroidUtils::getAppVersion, &AndroidUtils::getBuildVersion);
    EventsNotifier::sharedEventsNotifier()->registerHostCallbacks();
    Localization::getInstance()->registerHostProvider();
    BackKeyHandler::sharedBackKeyHandler();
    // Comes after the localization has its host provider, because wireLanguage reads the current
    // language and fixes what follows from it.
    wireLanguage();
}

void AppDelegate::wireLanguage() {
    // The language the texts are shown in also names the app database, picks the service's deployment
    // and hides what is not offered in it; all of them follow the localization's choice, made once here.
    const bool portuguese =
        Localization::getInstance()->currentLanguage() == Localization::Language::Portuguese;
    const std::string code = portuguese ? "pt" : "es";
    // The code is captured by value, since the provider is kept and called after this function's
    // local string is gone.
    DatabaseFiles::setLanguageCodeProvider([code]() { return code; });
    ServiceEnvironment::setPortuguese(portuguese);
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Stage::instance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Stage::instance()->startAnimation();
}

void AppDelegate::preloadTextures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A name given twice adds a second entry and a second reference, and pinnedTextureCount
        // counts both.
        if (eng::Surface* surface = eng::SurfaceCache::instance()->load(name)) {
            pinned().emplace_back(surface);
        }
    }
}

size_t AppDelegate::pinnedTextureCount() {
    return pinned().size();
}

void AppDelegate::releasePinnedTextures() {
    // Drops only the extra references; a surface still held elsewhere, such as by the cache, stays
    // loaded.
    pinned().clear();
}
