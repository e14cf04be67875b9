#pragma once

#include <string>
#include <vector>

#include "app/GridMenuLayer.h"
#include "social/FriendMessageWriteDialogDelegate.h"
#include "social/MessagesWhitelistLoaderObserver.h"

class FriendMessageWriteDialog;

// "Amigos": the session's friends as a grid of tiles; a tap on a friend opens the message writer
// addressed to that friend, after downloading the phrase whitelist if the device has none yet.
class FriendsScene : public GridMenuLayer,
                     public MessagesWhitelistLoaderObserver,
                     public FriendMessageWriteDialogDelegate {
public:
    static constexpr float kItemHeight = 150.f;
    static constexpr float kSelectedScaleStep = 0.2f;

    static FriendsScene* create();
    ~FriendsScene() override;

    std::string getTitle() override;
    std::vector<eng::GraphNode*> getGridItems() override;
    void onSelectItem(GridView* grid, eng::GraphNode* item) override;
    void onUnselectItem(GridView* grid, eng::GraphNode* item) override;
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;

    void onEnter() override;
    void onExit() override;

    void onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader* loader) override;
    void onMessagesWhitelistLoaderFail(MessagesWhitelistLoader* loader) override;
    bool onFriendMessageDialogSend(FriendMessageWriteDialog* dialog,
                                   const FriendMessageDTO& message) override;

    // The friend a writer opens for once the whitelist has arrived; empty when none waits.
    const std::string& pendingRecipient() const { return pendingRecipient_; }
    // The writer this screen opened last, while it is shown.
    FriendMessageWriteDialog* openedWriter() const;

private:
    void openWriter(const std::string& username);
    void stopWaiting();

    std::string pendingRecipient_;
    eng::Ptr<FriendMessageWriteDialog> writer_;
};
