/*
 * Drives a host web view that shows the session user's avatar page over a scene node. init()
 * creates the view and claims the avatar slot, loadCurrentSessionAvatar() gives it an address, and
 * the load events that come back are passed on to the delegate. The view is shown only while the
 * node is both visible and running, which applyVisibility() works out again on each change;
 * onExit() hides it outright.
 */
#include "profile/ProfileAvatarCard.h"

#include <cmath>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/Stage.h"
#include "host/HostCallbacks.h"
#include "host/HostWebView.h"
#include "profile/ProfileAvatarCardDelegate.h"
#include "service/URLsManager.h"

ProfileAvatarCard* ProfileAvatarCard::create() {
    return eng::make<ProfileAvatarCard>();
}

ProfileAvatarCard::ProfileAvatarCard() = default;

ProfileAvatarCard::~ProfileAvatarCard() {
    // Undoes the claim made in init(), so the slot isn't left pointing at a destroyed card.
    HostCallbacks::sharedInstance()->avatarWebViewSlot().clear(this);
}

bool ProfileAvatarCard::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    view_ = std::make_unique<HostWebView>(HostWebView::kAvatar);
    HostCallbacks::sharedInstance()->avatarWebViewSlot().set(this);
    return true;
}

bool ProfileAvatarCard::hasHostView() const {
    return view_ && view_->hasView();
}

std::string ProfileAvatarCard::cardURL(const std::string& accessToken) {
    URLsManager* urls = URLsManager::sharedURLsManager();
    return urls->getURL(URLsManager::kMMOAvatarCard) + urls->mmoURLSuffix() + "&accessToken=" + accessToken;
}

bool ProfileAvatarCard::loadCurrentSessionAvatar() {
    Session* session = SessionManager::instance()->currentSession();
    if (session == nullptr || session->isAnonymousSession()) {
        return false;
    }
    url_ = cardURL(session->getAccessToken());
    if (view_) {
        view_->updateURL(url_);
    }
    return true;
}

void ProfileAvatarCard::setVisible(bool visible) {
    // The base call comes first because applyVisibility() reads the new state back through
    // visible().
    eng::GraphNode::setVisible(visible);
    applyVisibility();
}

void ProfileAvatarCard::onEnter() {
    eng::GraphNode::onEnter();
    applyVisibility();
}

void ProfileAvatarCard::onExit() {
    eng::GraphNode::onExit();
    if (view_) {
        view_->setVisible(false);
    }
}

void ProfileAvatarCard::applyVisibility() {
    if (!view_) {
        return;
    }
    const bool shown = visible() && running();
    // The frame is set before the view is shown, so it doesn't appear at an old place. A node that
    // moves while shown needs another updateFrame().
    if (shown) {
        updateFrame();
    }
    view_->setVisible(shown);
}

void ProfileAvatarCard::updateFrame() {
    if (!view_) {
        return;
    }
    eng::Viewport* viewport = eng::Stage::instance()->viewport();
    const eng::Sz window = viewport->windowSize();
    // Two opposite corners become world points, and min, max and fabs keep the rectangle upright
    // if an ancestor flips it. Host y counts down from the top: with a window 640 high, a top edge
    // at 600 and a scaleY of 2, y is 80.
    const eng::P2 low = toWorld(eng::P2(0.f, 0.f));
    const eng::P2 high = toWorld(eng::P2(contentSize().w, contentSize().h));
    const float left = std::min(low.x, high.x);
    const float top = std::max(low.y, high.y);
    const float width = std::fabs(high.x - low.x);
    const float height = std::fabs(high.y - low.y);
    view_->setFrame(static_cast<int>(std::lround(left * viewport->scaleX())),
                    static_cast<int>(std::lround((window.h - top) * viewport->scaleY())),
                    static_cast<int>(std::lround(width * viewport->scaleX())),
                    static_cast<int>(std::lround(height * viewport->scaleY())));
}

void ProfileAvatarCard::onHostWebViewBeginLoad() {
    if (delegate_ != nullptr) {
        delegate_->onBeginLoad();
    }
}

void ProfileAvatarCard::onHostWebViewEndLoad(bool success) {
    if (delegate_ != nullptr) {
        delegate_->onEndLoad(success);
    }
}
