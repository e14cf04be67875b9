/*
 * Loads a game's page into a host web view and passes the page's calls on to the delegate.
 * launchMinigame() picks the page, records the addresses it may call from and resets the round
 * flags. An incoming call is checked for origin, parsed, and then dispatched by name in
 * handleNativeCall(). The control methods update the round flags before they tell the host view,
 * so a gameOver that answers at once meets the right state. Set the delegate and the view's size
 * before launching.
 */
#include "minigames/MinigameWebView.h"

#include "engine/Files.h"
#include "host/HostCallbacks.h"
#include "i18n/Localization.h"
#include "minigames/MinigameRules.h"
#include "profile/Debug.h"
#include "webviews/WebAddress.h"

MinigameWebView* MinigameWebView::create(Minigame* minigame) {
    return eng::make<MinigameWebView>(minigame);
}

MinigameWebView::~MinigameWebView() {
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    // The host's slots hold plain listeners, so this view must leave them before it is destroyed.
    cb->gameWebViewSlot().clear(this);
    cb->minigameSlot().clear(this);
}

bool MinigameWebView::init(Minigame* minigame) {
    if (minigame == nullptr) {
        return false;
    }
    minigame_ = minigame;
    if (!initWithKind(HostWebView::kMinigames, !minigame->supportsFullscreen())) {
        return false;
    }
    enableScroll(false);
    return true;
}

void MinigameWebView::setDelegate(MinigameWebViewDelegate* delegate) {
    delegate_ = delegate;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    if (delegate) {
        cb->gameWebViewSlot().set(this);
        cb->minigameSlot().set(this);
    } else {
        cb->gameWebViewSlot().clear(this);
        cb->minigameSlot().clear(this);
    }
}

void MinigameWebView::launchMinigame() {
    // A relaunch starts from nothing: old origins are forgotten, and gameOver is refused until the
    // new page reports gameInit.
    trusted_.clear();
    initialized_ = false;
    roundOpen_ = false;
    roundOver_ = false;
    finishedOnRequest_ = false;
    std::string page;
    if (Debug::getMinigamesIsDebugMode()) {
        page = minigame_->getDebugURL();
    }
    // Reached outside debug mode, and also in debug mode when the game has no remote address.
    if (page.empty()) {
        eng::Files* files = eng::Files::instance();
        page = files->resolve(minigame_->getIndexPath());
        if (page.empty()) {
            // Without a packaged index file nothing is loaded, and pageURL_ keeps its earlier
            // value.
            return;
        }
        // On the device the page is "file:///android_asset/..."; the desktop host serves that address
        // from its resource folder, so the page reports itself by its real file.
        static const std::string kAssets = "assets";
        // Only the trusted entry is rewritten to the Android form; the address that gets loaded
        // keeps its "assets" prefix.
        if (page.compare(0, kAssets.size(), kAssets) == 0) {
            trusted_.push_back("file:///android_asset" + page.substr(kAssets.size()));
        } else if (!page.empty() && page.front() == '/') {
            page = "file://" + page;
        }
        const std::string real = files->hostPath(files->resolve(minigame_->getIndexPath()));
        if (!real.empty() && real.front() == '/') {
            trusted_.push_back("file://" + real);
        }
    }
    // The node's scale is included, so the page is told the size it really covers on screen.
    const eng::Sz pixels =
        toNativeWebViewSize(eng::Sz(contentSize().w * scaleX(), contentSize().h * scaleY()));
    pageURL_ = MinigameRules::pageAddress(page, Localization::getInstance()->currentLanguage(), pixels,
                                          minigame_->supportsFullscreen());
    // A remote page adds no entry above, so the loaded address itself becomes the one permitted
    // origin.
    if (trusted_.empty()) {
        trusted_.push_back(pageURL_);
    }
    updateURL(pageURL_);
}

void MinigameWebView::startGame() {
    finishedOnRequest_ = false;
    roundOver_ = false;
    // Before gameInit the round stays closed; gameInit then opens it.
    roundOpen_ = initialized_;
    if (hostView()) {
        hostView()->startGame();
    }
}

void MinigameWebView::finishGame() {
    finishedOnRequest_ = true;
    // Reopens a round that a pause had closed, so the gameOver being asked for is accepted. A
    // round already over stays closed and cannot pay twice.
    roundOpen_ = initialized_ && !roundOver_;
    if (hostView()) {
        hostView()->finishGame();
    }
}

void MinigameWebView::pauseGame() {
    roundOpen_ = false;
    if (hostView()) {
        hostView()->pauseGame();
    }
}

void MinigameWebView::resumeGame() {
    roundOpen_ = initialized_ && !roundOver_;
    if (hostView()) {
        hostView()->resumeGame();
    }
}

bool MinigameWebView::fromGamePage(const std::string& pageUrl) const {
    for (const std::string& allowed : trusted_) {
        if (WebAddress::belongsTo(pageUrl, allowed)) {
            return true;
        }
    }
    return false;
}

void MinigameWebView::handleNativeCall(const std::string& name, const NativeCallParams::Pairs& params) {
    if (!delegate_) {
        return;
    }
    // The delegate sees each named call here even when the checks below go on to ignore it, such
    // as a second gameInit.
    delegate_->onNativeCall(name, params);
    if (name == "gameInit") {
        if (initialized_) {
            return;
        }
        initialized_ = true;
        roundOpen_ = true;
        delegate_->onMinigameEndLoad();
    } else if (name == "gameOver") {
        if (!initialized_ || !roundOpen_) {
            return;
        }
        // The round is closed before the delegate hears of it, so a repeated gameOver is dropped
        // until startGame() opens another.
        roundOpen_ = false;
        roundOver_ = true;
        // A missing score counts as 0. The delegate may drop this view during the call, so no
        // member should be touched after it.
        delegate_->onGameOver(MinigameRules::parseScore(NativeCallParams::value(params, "score", "0")));
    } else if (name == "playSound") {
        std::string file;
        // Both parameters must be present; a call without "loop" is ignored, not played once.
        if (!NativeCallParams::has(params, "path") || !NativeCallParams::has(params, "loop") ||
            !MinigameRules::soundFile(minigame_->getBasePath(), NativeCallParams::value(params, "path"),
                                      file)) {
            return;
        }
        delegate_->onPlaySound(file, MinigameRules::isLooping(NativeCallParams::value(params, "loop")));
    } else if (name == "progressUpdate") {
        if (NativeCallParams::has(params, "progress")) {
            delegate_->onProgressUpdate(NativeCallParams::value(params, "progress"));
        }
    }
}

void MinigameWebView::onHostWebViewBeginLoad() {
    if (delegate_) {
        delegate_->onBeginLoad();
    }
}

void MinigameWebView::onHostWebViewEndLoad(bool success) {
    if (delegate_) {
        // A failed load can make the delegate release this view, so this call must stay the last
        // step.
        delegate_->onEndLoad(success);
    }
}

void MinigameWebView::onHostNativeCallFrom(const std::string& name, const std::string& json,
                                           const std::string& pageUrl) {
    // An advert, a frame of another site or a link followed away must not drive the game's screen.
    if (!delegate_ || !fromGamePage(pageUrl)) {
        return;
    }
    NativeCallParams::Pairs params;
    // Text that does not parse is dropped whole, and the delegate hears nothing of it.
    if (NativeCallParams::parse(json, params)) {
        handleNativeCall(name, params);
    }
}

void MinigameWebView::onHostPauseMinigame() {
    if (delegate_) {
        delegate_->onNativeButtonPause();
    }
}
