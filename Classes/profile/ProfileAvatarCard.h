#pragma once

#include <memory>
#include <string>

#include "engine/GraphNode.h"
#include "host/HostListeners.h"

class HostWebView;
class ProfileAvatarCardDelegate;

// The online world's avatar card of the current user, shown in the host's avatar web view over the
// node's rectangle. The host view is a native view drawn above the engine's scene, so it follows the
// node's visibility by hand (setVisible) and takes the node's frame whenever it is shown.
//
// Only one avatar view exists at a time: its load events come through the host's one avatar slot, which
// this card holds from its creation until it goes. Drawing thread only.
class ProfileAvatarCard : public eng::GraphNode, public HostWebViewLoadListener {
public:
    static ProfileAvatarCard* create();
    ProfileAvatarCard();
    ~ProfileAvatarCard() override;
    bool init() override;

    // Not owned; null stops the reports.
    void setDelegate(ProfileAvatarCardDelegate* delegate) { delegate_ = delegate; }
    ProfileAvatarCardDelegate* delegate() const { return delegate_; }

    // Loads the card of the current session's user: false, and nothing loaded, without a logged-in user.
    bool loadCurrentSessionAvatar();
    // The page's address for an access token (the token is the page's own way to know the user).
    static std::string cardURL(const std::string& accessToken);

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    // Gives the host view the node's rectangle in host pixels.
    void updateFrame();

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;

    bool hasHostView() const;
    const std::string& loadedURL() const { return url_; }

private:
    void applyVisibility();

    std::unique_ptr<HostWebView> view_;
    ProfileAvatarCardDelegate* delegate_ = nullptr;
    std::string url_;
};
