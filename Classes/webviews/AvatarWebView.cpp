/*
 * Loads the logged-in user's avatar card into a host web view and passes the host's load events to
 * a delegate. The events arrive through the avatar slot, which setDelegate takes, so the delegate
 * should be set before loading.
 */
#include "webviews/AvatarWebView.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/Counted.h"
#include "host/HostCallbacks.h"
#include "service/URLsManager.h"
#include "webviews/WebAddress.h"

AvatarWebView* AvatarWebView::create() {
    return eng::make<AvatarWebView>();
}

AvatarWebView::~AvatarWebView() {
    HostCallbacks::sharedInstance()->avatarWebViewSlot().clear(this);
}

bool AvatarWebView::init() {
    return initWithKind(HostWebView::kAvatar);
}

void AvatarWebView::setDelegate(AvatarWebViewDelegate* delegate) {
    // The delegate is held as a plain pointer and not owned, so whoever sets it must pass null
    // here before it is destroyed.
    delegate_ = delegate;
    if (delegate) {
        HostCallbacks::sharedInstance()->avatarWebViewSlot().set(this);
    } else {
        HostCallbacks::sharedInstance()->avatarWebViewSlot().clear(this);
    }
}

bool AvatarWebView::loadCurrentSessionAvatar() {
    Session* session = SessionManager::instance()->currentSession();
    if (!session || session->isAnonymousSession()) {
        return false;
    }
    URLsManager* urls = URLsManager::sharedURLsManager();
    // The token is a query value, so characters such as & have to be encoded. The leading & relies
    // on the address and suffix having opened the query already.
    updateURL(urls->getURL(URLsManager::kMMOAvatarCard) + urls->mmoURLSuffix() +
              "&accessToken=" + WebAddress::percentEncode(session->getAccessToken()));
    return true;
}

void AvatarWebView::onHostWebViewBeginLoad() {
    if (delegate_) {
        delegate_->onBeginLoad();
    }
}

void AvatarWebView::onHostWebViewEndLoad(bool success) {
    if (delegate_) {
        delegate_->onEndLoad(success);
    }
}
