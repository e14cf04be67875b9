#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "app/LoadingLayer.h"
#include "app/Navigator.h"
#include "engine/SceneRoot.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/ListPane.h"
#include "engine/controls/Utf8Text.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/TextNode.h"
#include "engine/testing/Loop.h"
#include "scenekit/LHSprite.h"
#include "scenekit/SpriteDocumentCache.h"
#include "social/AddMessageTextDialog.h"
#include "social/FriendData.h"
#include "social/FriendMessageReadDialog.h"
#include "social/FriendMessageWriteDialog.h"
#include "social/FriendMessageWriteDialogDelegate.h"
#include "social/FriendsScene.h"
#include "social/MessagePreview.h"
#include "social/MessageReadIcon.h"
#include "social/MessagesList.h"
#include "social/MessagesListCell.h"
#include "social/MessagesListCellFactory.h"
#include "social/MessagesListScene.h"
#include "social/MessagesWhitelistLoader.h"
#include "social/SelectFriendDialog.h"
#include "startup/AppDelegate.h"
#include "storage/FriendMessagesDAO.h"
#include "storage/FriendsDAO.h"
#include "storage/MessageWhitelistDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/GridView.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/OverlayLayer.h"

namespace {

// One loader serves all screens and outlives each test, so a download left running would leak into
// the next one.
MessagesWhitelistLoader* sharedLoader() {
    return MessagesWhitelistLoader::sharedMessagesWhitelistLoader();
}

// Records what a writer sends.
class SentMessages : public FriendMessageWriteDialogDelegate {
public:
    // Keeps a copy of the message, since the writer's own draft may be gone by the time a test
    // looks. The return value tells the writer whether the send was accepted.
    bool onFriendMessageDialogSend(FriendMessageWriteDialog*, const FriendMessageDTO& message) override {
        sent.push_back(message);
        return answer;
    }
    std::vector<FriendMessageDTO> sent;
    bool answer = true;
};

// The friends and messages screens over the resource pack and the stand-in, with ana logged in.
class SocialScreensTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The package root and search paths come before any screen is created, because the screens
        // load their art through them.
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths(AppDelegate::searchPaths());
        BackKeyHandler::sharedBackKeyHandler()->clear();
        root = loop.start();
        OverlayLayer::install();
        record = login();
        ASSERT_NE(SessionManager::startSession(record), nullptr);
        server.reset();
    }
    void TearDown() override {
        // The reset comes first because it releases an answer that a test left stalled; waiting
        // for the loader before that could go on without end.
        server.reset();
        EXPECT_TRUE(testframes::frameUntil([] { return !sharedLoader()->isDownloading(); }));
        LoadingLayer::dismiss(false);
        // Dialogs live on the overlay and not on the pushed screen, so they have to be removed
        // separately.
        OverlayLayer::sharedInstance()->removeAllChildren();
        loop.frames(2);
        BackKeyHandler::sharedBackKeyHandler()->clear();
        // The caches are emptied only after the nodes are gone and two frames have run.
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    // Pushes a screen and runs frames until its transition is over.
    template <class Screen>
    Screen* push(Screen* screen) {
        // The stage runs the scene that wraps the screen, so the wait compares the running scene
        // with the screen's parent.
        EXPECT_TRUE(Navigator::push(screen));
        EXPECT_TRUE(
            testframes::frameUntil([&] { return eng::Stage::instance()->running() == screen->parent(); }));
        return screen;
    }
    // The dialogs on the overlay of one type.
    template <class T>
    std::vector<T*> shown() {
        std::vector<T*> out;
        for (eng::GraphNode* child : OverlayLayer::sharedInstance()->children()) {
            // The cast also matches types derived from T.
            if (auto* t = dynamic_cast<T*>(child)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Waits for a frame in which the loader, the indicator and the HTTP requests are all quiet.
    // One sign alone is not enough: a request can be under way without an indicator, and the
    // loader belongs to no single screen.
    bool idle() {
        return testframes::frameUntil([] {
            return !sharedLoader()->isDownloading() && LoadingLayer::current() == nullptr &&
                   httphelper::Request::inFlightCount() == 0;
        });
    }
    // Writes the tree straight to the store, so the test needs no download. A failed assertion
    // here returns only from this helper, not from the test that called it.
    void storeWhitelist(const std::vector<MessageWhitelistEntryDTO>& entries) {
        MessageWhitelistDTO tree;
        tree.entries = entries;
        ASSERT_TRUE(MessageWhitelistDAO().insertWhitelist(tree));
    }
    static MessageWhitelistEntryDTO phrase(long id, const std::string& text, bool usable = true,
                                           std::vector<MessageWhitelistEntryDTO> children = {},
                                           bool deleted = false) {
        MessageWhitelistEntryDTO e;
        e.id = id;
        e.text = text;
        e.usable = usable;
        e.deleted = deleted;
        e.children = std::move(children);
        return e;
    }
    // The inbox's row showing the message with that id, in view.
    static MessagesListCell* rowOf(MessagesList* list, long id) {
        // Rows exist only for what is in view, so a message scrolled out gives null even though
        // the list holds it.
        for (eng::ListCell* cell : list->table()->visibleCells()) {
            auto* row = dynamic_cast<MessagesListCell*>(cell);
            if (row != nullptr && row->messageId() == id) {
                return row;
            }
        }
        return nullptr;
    }
    // Returns only once the loading has finished, whether it succeeded or failed; a test that
    // needs the screen in mid-load pushes it directly.
    MessagesListScene* openInbox() {
        MessagesListScene* inbox = push(MessagesListScene::create());
        EXPECT_TRUE(idle());
        return inbox;
    }

    // Looked up on each call, because a test may replace the current session.
    static Session* session() { return SessionManager::instance()->currentSession(); }

    eng::test::Loop loop;
    // The scene beneath the pushed screens; a test knows that a screen was left when this one runs
    // again.
    eng::SceneRoot* root = nullptr;
    // Kept for its access token, which the inbox request must carry.
    LoginDTO record;
};

}  // namespace

TEST_F(SocialScreensTest, TheGridShowsTheStoredFriendsAllOfflineWithTheirRecords) {
    FriendsScene* friends = push(FriendsScene::create());
    ASSERT_NE(friends->gridView(), nullptr);
    const auto& items = friends->gridView()->items();
    ASSERT_EQ(items.size(), 2u);
    std::vector<std::string> names;
    // Each tile carries its friend record as attached data, and the order of the tiles is the
    // order the other tests rely on: bob first, then carla.
    for (const auto& item : items) {
        ASSERT_NE(FriendData::of(item.get()), nullptr);
        names.push_back(FriendData::of(item.get())->getFriend().username);
        // carla is on line at the service, yet the stored record has no status: the offline box.
        auto* box = dynamic_cast<old::LHSprite*>(item->children().front());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spriteName(), "caja_3");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"bob", "carla"}));
    EXPECT_EQ(friends->getTitle(), "Amigos");

    // Pressing a tile grows it by 0.2 and lifting shrinks it back.
    eng::GraphNode* tile = items[0].get();
    // Compared with the tile's own starting scale, which need not be 1.
    const float scale = tile->scaleX();
    friends->onSelectItem(friends->gridView(), tile);
    EXPECT_FLOAT_EQ(tile->scaleX(), scale + 0.2f);
    friends->onUnselectItem(friends->gridView(), tile);
    EXPECT_FLOAT_EQ(tile->scaleX(), scale);
}

TEST_F(SocialScreensTest, ATapOnAFriendFetchesTheWhitelistOnceThenOpensTheWriterForThatFriend) {
    FriendsScene* friends = push(FriendsScene::create());
    eng::GraphNode* bob = friends->gridView()->items()[0].get();
    // No whitelist is stored yet, so the tap cannot open the writer. The screen remembers the
    // name, shows the indicator and observes the loader until the download ends.
    friends->onActivateItem(friends->gridView(), bob);
    EXPECT_EQ(friends->pendingRecipient(), "bob");
    EXPECT_NE(LoadingLayer::current(), nullptr);
    EXPECT_TRUE(sharedLoader()->hasObserver(friends));
    ASSERT_TRUE(testframes::frameUntil([&] { return friends->openedWriter() != nullptr; }));
    EXPECT_EQ(friends->openedWriter()->getFriendUsername(), "bob");
    // The remembered name and the observer are both dropped once the writer opens; otherwise a
    // later download could open another writer.
    EXPECT_EQ(friends->pendingRecipient(), "");
    EXPECT_FALSE(sharedLoader()->hasObserver(friends));
    ASSERT_TRUE(idle());

    friends->openedWriter()->dismiss(false);
    // With the whitelist stored, the second tap opens the writer within the call itself, without
    // waiting for frames and without an indicator.
    friends->onActivateItem(friends->gridView(), friends->gridView()->items()[1].get());
    ASSERT_NE(friends->openedWriter(), nullptr);
    EXPECT_EQ(friends->openedWriter()->getFriendUsername(), "carla");
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_EQ(sent("GET", "/messages/whitelist/AR").size(), 1u);
}

TEST_F(SocialScreensTest, ATapWhileTheAnonymousSessionIsCurrentDoesNothing) {
    FriendsScene* friends = push(FriendsScene::create());
    // Held by a counted pointer, so the tile stays valid whatever the change of session does to
    // the grid.
    eng::Ptr<eng::GraphNode> bob = friends->gridView()->items()[0].get();
    SessionManager::startAnonymousSession();
    friends->onActivateItem(friends->gridView(), bob.get());
    EXPECT_EQ(friends->openedWriter(), nullptr);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_FALSE(sharedLoader()->isDownloading());
}

TEST_F(SocialScreensTest, TheBackKeyDuringTheWhitelistDownloadLeavesWithoutTheIndicatorOrALateWriter) {
    Json::Value stall = fault("GET", "/es/api/messages/whitelist/AR", 200, "[]");
    // A stalled request is accepted but not answered, which keeps the download open for as long as
    // the test needs.
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    FriendsScene* friends = push(FriendsScene::create());
    // Leaving the screen releases it from the stage; this reference keeps it alive for the checks
    // that follow.
    eng::Ptr<FriendsScene> keep(friends);
    friends->onActivateItem(friends->gridView(), friends->gridView()->items()[0].get());
    ASSERT_NE(LoadingLayer::current(), nullptr);
    BackKeyHandler::sharedBackKeyHandler()->onEventDidPressBackKey();
    ASSERT_TRUE(testframes::frameUntil([&] { return eng::Stage::instance()->running() == root; }));
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    // Having stopped observing, the screen cannot be called back when the download ends after it
    // has gone.
    EXPECT_FALSE(sharedLoader()->hasObserver(friends));
    EXPECT_EQ(friends->pendingRecipient(), "");

    server.reset();  // the stalled answer closes: the download fails
    ASSERT_TRUE(idle());
    // The overlay is searched, and not the screen, because a late writer would appear there even
    // with the friends screen gone.
    EXPECT_TRUE(shown<FriendMessageWriteDialog>().empty());
}

TEST_F(SocialScreensTest, TheInboxFetchesTheWhitelistWhenItIsMissingThenTheNewestMessages) {
    MessagesListScene* inbox = openInbox();
    std::vector<std::string> order;
    // The query is cut off so that the token does not matter. Where there is no question mark,
    // find gives npos and substr keeps the whole path.
    for (const Json::Value& r : server.requests()) {
        order.push_back(r["method"].asString() + " " +
                        r["path"].asString().substr(0, r["path"].asString().find('?')));
    }
    // The order matters: a keyed message can be rendered only from a stored whitelist, so the
    // messages are asked for second.
    EXPECT_EQ(order, (std::vector<std::string>{"GET /es/api/messages/whitelist/AR",
                                               "GET /es/api/messages/get_newest"}));
    EXPECT_NE(sent("GET", "/messages/get_newest?access_token=" + record.accessToken + "&n=20").size(), 0u);

    MessagesList* list = inbox->messagesList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->messages().size(), 2u);
    // Newest first, with equal dates allowed next to each other.
    for (size_t i = 1; i < list->messages().size(); ++i) {
        EXPECT_GE(list->messages()[i - 1].sentDate, list->messages()[i].sentDate);
    }
    EXPECT_EQ(list->messages()[0].id, 42);
    // The top row shows the newest message.
    MessagesListCell* top = nullptr;
    // The order of the visible cells is not relied on. The row with the greatest world y is the
    // top one, since y grows upwards.
    for (eng::ListCell* cell : list->table()->visibleCells()) {
        auto* row = dynamic_cast<MessagesListCell*>(cell);
        if (top == nullptr || row->toWorld(eng::P2()).y > top->toWorld(eng::P2()).y) {
            top = row;
        }
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->messageId(), 42);
    EXPECT_FALSE(top->readIcon()->isRead());
    EXPECT_EQ(top->senderLabel()->text(), "bob");
    // Only the first line of the message appears here; the reader shows both.
    EXPECT_EQ(top->previewLabel()->text(), "¿Cómo estás?");
    MessagesListCell* system = rowOf(list, 41);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->readIcon()->isRead());
    EXPECT_EQ(system->senderLabel()->text(), "Rirez Tarvelo");
    EXPECT_FALSE(inbox->emptyLabel()->visible());

    // A second visit finds the whitelist stored and fetches the messages only.
    server.reset();
    eng::Stage::instance()->pop();
    ASSERT_TRUE(testframes::frameUntil([&] { return eng::Stage::instance()->running() == root; }));
    // The screen is created anew, so what it knows about the whitelist comes from the store and
    // not from the first visit.
    openInbox();
    EXPECT_TRUE(sent("GET", "/messages/whitelist/").empty());
    EXPECT_EQ(sent("GET", "/messages/get_newest").size(), 1u);
}

TEST_F(SocialScreensTest, OpeningAnUnreadMessageMarksItReadOnceAndOpeningItAgainSendsNothing) {
    MessagesListScene* inbox = openInbox();
    MessagesList* list = inbox->messagesList();
    // Clears the requests made while the inbox opened, so the counts below concern only the
    // opening of messages.
    server.reset();
    MessagesListCell* row = rowOf(list, 42);
    ASSERT_NE(row, nullptr);
    list->cellTapped(list->table(), row);
    auto* reader = dynamic_cast<FriendMessageReadDialog*>(inbox->openedDialog());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getFriendUsername(), "bob");
    EXPECT_EQ(reader->prepositionLabel()->text(), "De:");
    EXPECT_TRUE(reader->canReply());
    EXPECT_EQ(reader->messageLabel()->text(), "¿Cómo estás?\n¿Jugamos en el Mundo Sol?");
    // The read mark is set in three places, the row's icon, the list's copy and the stored
    // message, and all three are checked before the request is waited for.
    EXPECT_TRUE(row->readIcon()->isRead());
    EXPECT_TRUE(list->messages()[0].opened);
    EXPECT_TRUE(session()->friendMessagesDao()->allMessages()[0].opened);
    ASSERT_TRUE(testframes::frameUntil([&] { return !sent("PUT", "/messages/mark_read").empty(); }));
    EXPECT_EQ(sent("PUT", "/messages/mark_read").size(), 1u);
    EXPECT_NE(sent("PUT", "/messages/mark_read")[0]["path"].asString().find("&id=42"), std::string::npos);

    reader->dismiss(false);
    // The row is looked up again instead of reusing the earlier pointer, as rows are recycled.
    list->cellTapped(list->table(), rowOf(list, 42));
    // Waiting for quiet gives a second request time to show up before the count is taken.
    ASSERT_TRUE(idle());
    EXPECT_EQ(sent("PUT", "/messages/mark_read").size(), 1u);
}

TEST_F(SocialScreensTest, ASystemMessageIsFromRirezTarveloAndCannotBeAnswered) {
    MessagesListScene* inbox = openInbox();
    MessagesList* list = inbox->messagesList();
    list->cellTapped(list->table(), rowOf(list, 41));
    auto* reader = dynamic_cast<FriendMessageReadDialog*>(inbox->openedDialog());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getFriendUsername(), "Rirez Tarvelo");
    // There is no friend behind the system name, so the reader offers no reply.
    EXPECT_FALSE(reader->canReply());
    EXPECT_EQ(reader->messageLabel()->text(), "hola");
}

TEST_F(SocialScreensTest, AReplyOpensTheWriterForTheSenderOrTellsThatThereIsNoConnection) {
    MessagesListScene* inbox = openInbox();
    MessagesList* list = inbox->messagesList();
    list->cellTapped(list->table(), rowOf(list, 42));
    auto* reader = dynamic_cast<FriendMessageReadDialog*>(inbox->openedDialog());
    ASSERT_NE(reader, nullptr);
    // The reader closes itself on reply and would otherwise be freed before the last checks.
    eng::Ptr<FriendMessageReadDialog> keep(reader);
    reader->doButtonAction();
    auto* writer = dynamic_cast<FriendMessageWriteDialog*>(inbox->openedDialog());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->getFriendUsername(), "bob");
    EXPECT_EQ(writer->prepositionLabel()->text(), "Para:");
    // Gives the closing animation time to finish; the reader counts as shown until then.
    loop.frames(30);
    EXPECT_FALSE(reader->isShown());

    connected = false;
    // The handler is called directly because the reader has already closed. It still answers true,
    // but opens the no-connection dialog in place of a writer.
    EXPECT_TRUE(inbox->onFriendMessageDialogReply(reader, "bob"));
    EXPECT_NE(dynamic_cast<NoConnectionDialog*>(inbox->openedDialog()), nullptr);
}

TEST_F(SocialScreensTest, AnEmptyFetchClearsTheStoredMessagesAndSaysSo) {
    FriendMessageDTO old;
    old.id = 7;
    old.message = "viejo";
    ASSERT_TRUE(session()->friendMessagesDao()->insertMessage(old));
    // A successful but empty answer is news in itself: it replaces the stored messages, unlike the
    // failed fetch in the next test.
    ASSERT_TRUE(server.fault(fault("GET", "/es/api/messages/get_newest", 200, "[]")));
    MessagesListScene* inbox = openInbox();
    EXPECT_TRUE(inbox->messagesList()->messages().empty());
    EXPECT_TRUE(session()->friendMessagesDao()->allMessages().empty());
    EXPECT_TRUE(inbox->emptyLabel()->visible());
    EXPECT_EQ(inbox->emptyLabel()->text(), "No tienes nuevos mensajes");
}

TEST_F(SocialScreensTest, AFailedFetchShowsTheErrorAndClosingItLeavesTheScreen) {
    FriendMessageDTO old;
    old.id = 7;
    old.message = "guardado";
    ASSERT_TRUE(session()->friendMessagesDao()->insertMessage(old));
    // With a failed answer nothing is known about the inbox, so the stored message must survive.
    ASSERT_TRUE(server.fault(fault("GET", "/es/api/messages/get_newest", 500, "{}")));
    MessagesListScene* inbox = openInbox();
    // The stored messages showed at once and stay.
    ASSERT_EQ(inbox->messagesList()->messages().size(), 1u);
    ASSERT_TRUE(inbox->errorDialog()->isShown());
    EXPECT_EQ(inbox->errorDialog()->text(), MessagesListScene::kErrorText);
    // Closing the error is what leaves the screen; the test never pops it itself.
    inbox->errorDialog()->dismiss(false);
    ASSERT_TRUE(testframes::frameUntil([&] { return eng::Stage::instance()->running() == root; }));
}

TEST_F(SocialScreensTest, AFailedWhitelistShowsTheErrorWithoutFetchingMessages) {
    ASSERT_TRUE(server.fault(fault("GET", "/es/api/messages/whitelist/AR", 500, "{}")));
    MessagesListScene* inbox = openInbox();
    EXPECT_TRUE(inbox->errorDialog()->isShown());
    // The chain stops at the failed whitelist, so the second request is never made.
    EXPECT_TRUE(sent("GET", "/messages/get_newest").empty());
    EXPECT_FALSE(sharedLoader()->hasObserver(inbox));
}

TEST_F(SocialScreensTest, TheBackKeyDuringTheInboxLoadLeavesWithoutTheIndicator) {
    Json::Value stall = fault("GET", "/es/api/messages/get_newest", 200, "[]");
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    MessagesListScene* inbox = push(MessagesListScene::create());
    eng::Ptr<MessagesListScene> keep(inbox);
    // The stall is on the messages request, so the test first waits until the whitelist is done
    // and that request is the screen's single active one.
    ASSERT_TRUE(testframes::frameUntil([&] { return inbox->activeRequestsCount() == 1; }));
    ASSERT_NE(LoadingLayer::current(), nullptr);
    BackKeyHandler::sharedBackKeyHandler()->onEventDidPressBackKey();
    ASSERT_TRUE(testframes::frameUntil([&] { return eng::Stage::instance()->running() == root; }));
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    // The screen lets go of its request on leaving, while the answer is still stalled, so no
    // failure can reach it later and raise the error dialog.
    EXPECT_EQ(inbox->activeRequestsCount(), 0u);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(inbox->errorDialog()->isShown());
}

TEST_F(SocialScreensTest, FiveHundredMessagesScrollOnAHandfulOfRows) {
    MessagesListScene* inbox = openInbox();
    MessagesList* list = inbox->messagesList();
    std::vector<FriendMessageDTO> many;
    for (int i = 0; i < 500; ++i) {
        FriendMessageDTO m;
        // Ids run from 1000 down to 501 and dates fall with them, so the list is already newest
        // first.
        m.id = 1000 - i;
        m.sender = "bob";
        m.message = "mensaje " + std::to_string(i);
        m.sentDate = 100000 - i;
        many.push_back(m);
    }
    list->loadMessages(many);
    // The 2 covers rows partly in view at either edge: a view 4.5 rows high gives 4 + 2 = 6, and
    // the check then allows 10 cells.
    const size_t rowsInView = static_cast<size_t>(list->contentSize().h / MessagesList::kRowHeight) + 2;
    EXPECT_LE(list->factory()->cellsMade(), rowsInView + 4);
    for (int step = 0; step < 100; ++step) {
        // Scrolls in many small steps, which would make new cells each time if rows were not
        // reused; the two jumps after the loop cover both ends.
        list->table()->setOffset(list->table()->offset() + eng::P2(0.f, 530.f));
    }
    list->table()->setOffset(list->table()->maxOffset());
    list->table()->setOffset(list->table()->minOffset());
    // The limit is the same as before scrolling. cellsMade counts cells created, while cellCount
    // below counts the messages the list offers.
    EXPECT_LE(list->factory()->cellsMade(), rowsInView + 4);
    EXPECT_EQ(list->cellCount(list->table()), 500u);
}

TEST_F(SocialScreensTest, ALongPreviewIsCutOnACharacterAndStillFitsItsBox) {
    MessagesListScene* inbox = openInbox();
    FriendMessageDTO longOne;
    longOne.id = 5;
    longOne.sender = "carla";
    longOne.message = "¿Vienes mañana a la plaza? ¡Sííí, vamos todos juntos a jugar al Mundo Sol!";
    inbox->messagesList()->loadMessages({longOne});
    MessagesListCell* row = rowOf(inbox->messagesList(), 5);
    ASSERT_NE(row, nullptr);
    const std::string text = row->previewLabel()->text();
    EXPECT_EQ(text, MessagePreview::shorten(longOne.message));
    EXPECT_EQ(eng::Utf8Text::sanitize(text), text);
    // The label is scaled to fit, so its drawn width is its content width times the scale; half a
    // unit is left for rounding.
    EXPECT_LE(row->previewLabel()->contentSize().w * row->previewLabel()->scaleX(),
              row->previewBox()->contentSize().w + 0.5f);
}

TEST_F(SocialScreensTest, TheWriterWarnsWithoutARecipientAndSendsThePickedCodes) {
    storeWhitelist({phrase(1, "Saludos", false, {phrase(12, "Hola [USERNAME]"), phrase(3, "¿Cómo estás?")})});
    // Declared before the writer's reference and so destroyed after it, because the writer holds a
    // bare pointer to this delegate.
    SentMessages delegate;
    FriendMessageWriteDialog* writer = FriendMessageWriteDialog::create();
    ASSERT_NE(writer, nullptr);
    eng::Ptr<FriendMessageWriteDialog> keep(writer);
    writer->setDelegate(&delegate);
    writer->show();
    // Without a recipient both ways forward, adding a line and sending, end at the same warning,
    // and the writer stays open.
    writer->onMessageTouch();
    EXPECT_EQ(writer->openedDialog(), writer->noRecipientWarning());
    writer->noRecipientWarning()->dismiss(false);
    writer->doButtonAction();
    EXPECT_EQ(writer->openedDialog(), writer->noRecipientWarning());
    EXPECT_TRUE(writer->isShown());
    writer->noRecipientWarning()->dismiss(false);

    writer->onRecipientTouch();
    auto* picker = dynamic_cast<SelectFriendDialog*>(writer->openedDialog());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->grid(), nullptr);
    ASSERT_EQ(picker->grid()->items().size(), 2u);
    // The second tile is carla, as the picker lists the friends in the same order as the grid.
    picker->onActivateItem(picker->grid(), picker->grid()->items()[1].get());
    EXPECT_EQ(writer->getFriendUsername(), "carla");
    EXPECT_EQ(writer->friendLabel()->text(), "carla");

    // The test plays the part of the phrase picker, so the dialog argument is null and only the
    // code matters.
    EXPECT_TRUE(writer->onAddMessageTextDialogFinish(nullptr, 12));
    EXPECT_TRUE(writer->onAddMessageTextDialogFinish(nullptr, 3));
    EXPECT_EQ(writer->messageLabel()->text(), "Hola carla\n¿Cómo estás?");
    // A new recipient: the same lines with the new name.
    FriendDTO bob;
    bob.username = "bob";
    EXPECT_TRUE(writer->onSelectFriendDialogSelect(nullptr, bob));
    EXPECT_EQ(writer->messageLabel()->text(), "Hola bob\n¿Cómo estás?");

    writer->doButtonAction();
    ASSERT_EQ(delegate.sent.size(), 1u);
    // The message names its recipient in the sender field, and it is the last one chosen, not
    // carla.
    EXPECT_EQ(delegate.sent[0].sender, "bob");
    EXPECT_EQ(delegate.sent[0].codes, (std::vector<std::int16_t>{12, 3}));
    loop.frames(30);
    EXPECT_FALSE(writer->isShown());
}

TEST_F(SocialScreensTest, SendWithoutLinesClosesTheWriterAndSendsNothingAndASixteenthLineIsRefused) {
    storeWhitelist({phrase(1, "Saludos", false, {phrase(7, "¡Chau!")})});
    SentMessages delegate;
    FriendMessageWriteDialog* empty = FriendMessageWriteDialog::create("bob");
    eng::Ptr<FriendMessageWriteDialog> keepEmpty(empty);
    empty->setDelegate(&delegate);
    empty->show();
    // A recipient without lines is no error: the writer closes as if cancelled and the delegate
    // hears nothing.
    empty->doButtonAction();
    loop.frames(30);
    EXPECT_FALSE(empty->isShown());
    EXPECT_TRUE(delegate.sent.empty());

    FriendMessageWriteDialog* full = FriendMessageWriteDialog::create("bob");
    eng::Ptr<FriendMessageWriteDialog> keepFull(full);
    full->show();
    full->onMessageTouch();
    // With a recipient set and room left, the touch opens the phrase picker, which gets the name
    // so that it can preview phrases with it.
    auto* picker = dynamic_cast<AddMessageTextDialog*>(full->openedDialog());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->recipient(), "bob");
    picker->dismiss(false);
    for (int i = 0; i < 15; ++i) {
        full->onAddMessageTextDialogFinish(nullptr, 7);
    }
    // The draft is full, so the sixteenth touch opens a refusal in place of the picker, and the
    // draft keeps its fifteen codes.
    full->onMessageTouch();
    auto* refused = dynamic_cast<MessageDialog*>(full->openedDialog());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(), FriendMessageWriteDialog::kFullText);
    EXPECT_EQ(full->draft().codes().size(), 15u);
}

TEST_F(SocialScreensTest, ThePickerHidesDeletedPhrasesButNotCategoriesAndABranchCanBeAPhrase) {
    // Covers the deleted flag at both levels, on phrase 13 and on category 2, and has phrase 20
    // both usable in itself and the parent of others.
    storeWhitelist(
        {phrase(1, "Saludos", false,
                {phrase(12, "Hola [USERNAME]"), phrase(13, "Borrada", true, {}, true),
                 phrase(20, "Juguemos", true, {phrase(21, "al fútbol"), phrase(22, "a las escondidas")})}),
         phrase(2, "Retirada", false, {phrase(30, "Algo")}, true)});
    struct Picked : AddMessageTextDialogDelegate {
        bool onAddMessageTextDialogFinish(AddMessageTextDialog*, std::int16_t code) override {
            codes.push_back(code);
            return true;
        }
        // Counted apart from the codes because it also arrives when a phrase was submitted, as the
        // end of the test shows.
        void onAddMessageTextDialogCancel(AddMessageTextDialog*) override { ++cancels; }
        std::vector<std::int16_t> codes;
        int cancels = 0;
    } delegate;
    AddMessageTextDialog* picker = AddMessageTextDialog::create("bob");
    ASSERT_NE(picker, nullptr);
    eng::Ptr<AddMessageTextDialog> keep(picker);
    picker->setDelegate(&delegate);
    picker->show();
    // -1 stands for no phrase chosen.
    EXPECT_EQ(picker->selectedCode(), -1);
    EXPECT_EQ(picker->phraseLabel()->text(), "");
    ASSERT_EQ(picker->categoryItems().size(), 2u);
    // Categories read top to bottom in entry order; the deleted one is still there.
    EXPECT_GT(picker->categoryItems()[0]->positionY(), picker->categoryItems()[1]->positionY());
    EXPECT_EQ(MenuItemEntryData::of(picker->categoryItems()[1])->getEntry().text, "Retirada");

    picker->onSelectRootCategory(picker->categoryItems()[0]);
    // Of the three children only 12 and 20 are offered; 13 is deleted.
    ASSERT_EQ(picker->optionItems().size(), 2u);
    EXPECT_EQ(MenuItemEntryData::of(picker->optionItems()[0])->getEntry().id, 12);
    EXPECT_EQ(MenuItemEntryData::of(picker->optionItems()[1])->getEntry().id, 20);
    EXPECT_EQ(picker->selectedCode(), -1);

    // A usable phrase with phrases of its own both opens them and is the chosen phrase.
    picker->onSelectOption(picker->optionItems()[1]);
    EXPECT_EQ(picker->selectedCode(), 20);
    EXPECT_EQ(picker->phraseLabel()->text(), "Juguemos");
    ASSERT_EQ(picker->optionItems().size(), 2u);
    EXPECT_EQ(MenuItemEntryData::of(picker->optionItems()[0])->getEntry().id, 21);

    picker->onSelectOption(picker->optionItems()[0]);
    EXPECT_EQ(picker->selectedCode(), 21);
    // The submit button pulses while a phrase is chosen, which the tagged motion reveals.
    EXPECT_NE(picker->submitItem()->motionByTag(AddMessageTextDialog::kPulseActionTag), nullptr);

    // Back to a category: nothing is chosen; submitting now adds nothing and closes.
    picker->onSelectRootCategory(picker->categoryItems()[0]);
    EXPECT_EQ(picker->selectedCode(), -1);
    picker->onSelectSubmit();
    loop.frames(30);
    EXPECT_FALSE(picker->isShown());
    EXPECT_TRUE(delegate.codes.empty());
    EXPECT_EQ(delegate.cancels, 1);

    AddMessageTextDialog* again = AddMessageTextDialog::create("bob");
    eng::Ptr<AddMessageTextDialog> keepAgain(again);
    again->setDelegate(&delegate);
    again->show();
    again->onSelectRootCategory(again->categoryItems()[0]);
    // Code 12 has no phrases beneath it, so it is simply chosen and previewed with the recipient's
    // name.
    again->onSelectOption(again->optionItems()[0]);
    EXPECT_EQ(again->phraseLabel()->text(), "Hola bob");
    again->onSelectSubmit();
    loop.frames(30);
    EXPECT_EQ(delegate.codes, (std::vector<std::int16_t>{12}));
    // The count rises from 1 to 2 although this picker delivered a code: the cancel call comes
    // with closing, so a delegate must not take it to mean that nothing was picked.
    EXPECT_EQ(delegate.cancels, 2);
}

TEST_F(SocialScreensTest, AKeyedMessageWithAnUnknownCodeShowsThatLineEmpty) {
    storeWhitelist({phrase(1, "Saludos", false, {phrase(12, "Hola [USERNAME]"), phrase(7, "¡Chau!")})});
    FriendMessageDTO message;
    message.id = 9;
    message.sender = "bob";
    // The middle code is not in the stored whitelist and must still take up its line.
    message.codes = {12, 999, 7};
    FriendMessageReadDialog* reader = FriendMessageReadDialog::create("bob", message);
    ASSERT_NE(reader, nullptr);
    // The reader fills in the current user's name: the message is for ana.
    EXPECT_EQ(reader->messageLabel()->text(), "Hola ana\n\n¡Chau!");
}

TEST_F(SocialScreensTest, NewMessageNeedsAConnectionAndAFriend) {
    MessagesListScene* inbox = openInbox();
    connected = false;
    // Without a connection the request is turned away before any writer is made, even though
    // friends are stored.
    inbox->onNewMessageSelected();
    EXPECT_NE(dynamic_cast<NoConnectionDialog*>(inbox->openedDialog()), nullptr);
    inbox->openedDialog()->dismiss(false);

    connected = true;
    inbox->onNewMessageSelected();
    auto* writer = dynamic_cast<FriendMessageWriteDialog*>(inbox->openedDialog());
    ASSERT_NE(writer, nullptr);
    // Opened from the inbox, the writer starts without a recipient, unlike one opened by a reply.
    EXPECT_EQ(writer->getFriendUsername(), "");
    writer->dismiss(false);

    // The friends are removed from the store while the inbox stays open, so the next touch must
    // look at the store again and not at what it found before.
    for (const FriendDTO& f : session()->friendsDao()->allFriends()) {
        session()->friendsDao()->deleteFriend(f.username);
    }
    inbox->onNewMessageSelected();
    auto* message = dynamic_cast<MessageDialog*>(inbox->openedDialog());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), MessagesListScene::kNoFriendsText);
}
