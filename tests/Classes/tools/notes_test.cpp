/*
 * Runs the notes tool through its select handlers and the on-screen keyboard, then looks at both
 * the note store and the marks kept for the cloud. The fixture replaces the clock with the field
 * now, because a note's creation second is also its id. A session must be started before a note is
 * written or the store is read, since store and marks go through the current session. Text reaches
 * the store when the note page is left by the back handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/tools/ToolsFixture.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/TextBarItem.h"
#include "engine/controls/TextEntry.h"
#include "storage/Constants.h"
#include "storage/SyncInfoDAO.h"
#include "storage/SyncItem.h"
#include "storage/UserNotesDAO.h"
#include "tools/NoteItemInfo.h"
#include "tools/NotesLayer.h"

namespace {

class NotesTest : public toolstest::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        notes = NotesLayer::create();
        ASSERT_TRUE(notes);
        // The layer reads now at the time of the call, so a test can turn the clock by changing
        // the field. The lambda holds the fixture's address, so the layer must not outlive the
        // fixture.
        notes->setClock([this] { return now; });
        scene->addChild(notes.get());
    }
    // The layer goes before the base fixture takes the scene down. The keyboard centre is a shared
    // instance, so an open field left by one test would carry over to the next.
    void TearDown() override {
        notes->removeFromParent();
        notes = nullptr;
        eng::KeyboardCenter::instance()->reset();
        ToolsFixture::TearDown();
    }
    // A failed ASSERT in a helper leaves just the helper; the test itself runs on. The same holds
    // for write.
    void signIn() {
        LoginDTO record;
        record.profile.username = "ana";
        record.accessToken = "t";
        ASSERT_NE(SessionManager::startSession(record), nullptr);
    }
    UserNotesDAO* store() { return SessionManager::instance()->currentSession()->userNotesDao(); }
    std::vector<UserNoteDTO> stored() { return store()->allNotes(); }
    // The sync marks of the user's notes, as "usernote_<id>" plus " delete" for deletions.
    std::vector<std::string> marks() {
        SyncInfoDAO sync(SessionManager::instance()->currentSession()->userDatabase());
        std::vector<std::string> out;
        for (const SyncItem& item : sync.allItems()) {
            // Sync items of other types are passed over, so the checks see notes alone.
            if (item.getType() == SyncItem::kTypeUserNote) {
                out.push_back(item.getLocalId() + (sync.doesItemNeedDelete(item) ? " delete" : ""));
            }
        }
        return out;
    }
    // One complete visit to the note page. The clock steps on afterwards, so the next note gets an
    // id of its own.
    void write(const std::string& text) {
        notes->onNewNoteSelect(nullptr);
        ASSERT_TRUE(notes->textField()->openKeyboard());
        eng::KeyboardCenter::instance()->typeText(text);
        notes->onBackSelect(nullptr);
        ++now;
    }
    // The list page's entries, top first.
    std::vector<eng::TextBarItem*> listEntries() {
        std::vector<eng::TextBarItem*> out;
        for (eng::GraphNode* child : notes->listPage()->children()) {
            if (auto* menu = dynamic_cast<eng::ButtonBar*>(child)) {
                // The page's back button sits in a bar too and is told apart by its tag.
                if (menu->tag() == NotesLayer::kTagBackMenu) {
                    continue;
                }
                for (eng::BarItem* item : menu->items()) {
                    // An item that is not a text entry goes in as null, so it still shows up in
                    // the size checks.
                    out.push_back(dynamic_cast<eng::TextBarItem*>(item));
                }
            }
        }
        return out;
    }

    eng::Ptr<NotesLayer> notes;
    std::time_t now = 1700000000;
};

// A line of twelve bytes passes unchanged; a longer one is cut and gets three dots. The line break
// counts first: "one line here" has 13 bytes, so the first line is itself shortened, while "first"
// ends without dots although more text follows it.
TEST(NotesListText, EntriesShowTwelveBytesAndStopAtALineBreak) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"short", "short"},
                 {"exactly12byt", "exactly12byt"},
                 {"a note that is long", "a note that ..."},
                 {"first\nsecond", "first"},
                 {"one line here\nand more", "one line her..."},
                 // "ñ" is two bytes: the cut goes back to the character's start.
                 {"abcdefghijkñlm", "abcdefghijk..."},
                 {"\nhidden", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(NotesLayer::listText(c.text), c.shown) << c.text;
    }
}

TEST_F(NotesTest, ANoteIsWrittenKeptEditedAndDeletedWithItsCloudMarks) {
    signIn();
    write("comprar pan");
    ASSERT_EQ(stored().size(), 1u);
    const long id = stored()[0].created;
    // The id is the clock's value when the note was written, before write moved it on.
    EXPECT_EQ(id, 1700000000);
    EXPECT_EQ(stored()[0].data, "comprar pan");
    EXPECT_EQ(marks(), (std::vector<std::string>{std::to_string(id)}));
    EXPECT_EQ(notes->mode(), NotesLayer::kModeMain);

    notes->onMyNotesSelect(nullptr);
    std::vector<eng::TextBarItem*> entries = listEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->text(), "comprar pan");
    // A list entry as the sender opens its note; a null sender, as in write, begins a new one.
    notes->onNewNoteSelect(entries[0]);
    EXPECT_EQ(notes->mode(), NotesLayer::kModeNote);
    EXPECT_EQ(notes->currentNoteId(), id);
    EXPECT_EQ(notes->textField()->text(), "comprar pan");
    EXPECT_EQ(notes->listPage()->parent(), nullptr);

    notes->textField()->setText("comprar leche");
    notes->onBackSelect(nullptr);
    // An edit replaces the text under the same id, so the count stays at one.
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(store()->getNote(id).data, "comprar leche");

    notes->onMyNotesSelect(nullptr);
    notes->onNewNoteSelect(listEntries()[0]);
    notes->onDeleteNote(nullptr);
    EXPECT_TRUE(stored().empty());
    // The mark outlives the note: it turns into a deletion, which the cloud has still to be told
    // of.
    EXPECT_EQ(marks(), (std::vector<std::string>{std::to_string(id) + " delete"}));
    EXPECT_EQ(notes->mode(), NotesLayer::kModeMain);
    // The id serves as the child tag here; 1700000000 still fits an int, whose limit is
    // 2147483647.
    EXPECT_EQ(notes->listPage()->childByTag(static_cast<int>(id)), nullptr);
}

TEST_F(NotesTest, EmptyTextsStoreNothingAndAnErasedEditKeepsTheOldText) {
    signIn();
    notes->onNewNoteSelect(nullptr);
    notes->onBackSelect(nullptr);
    EXPECT_TRUE(stored().empty());

    write("keep me");
    notes->onMyNotesSelect(nullptr);
    notes->onNewNoteSelect(listEntries()[0]);
    // Set directly with no keyboard open, so it is the back handler that meets the blank text.
    notes->textField()->setText("");
    notes->onBackSelect(nullptr);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].data, "keep me");
}

TEST_F(NotesTest, TheNinthNoteIsNotStoredAndTheListStillShowsEight) {
    signIn();
    // One pass more than the limit: with eight allowed, i runs from 0 to 8 and "note 8" is
    // refused. It must leave no sync mark either, as the mark would point at a note that is not
    // stored.
    for (int i = 0; i < Constants::kUserNotesMaxSize + 1; ++i) {
        write("note " + std::to_string(i));
    }
    EXPECT_EQ(stored().size(), static_cast<size_t>(Constants::kUserNotesMaxSize));
    notes->onMyNotesSelect(nullptr);
    EXPECT_EQ(listEntries().size(), static_cast<size_t>(Constants::kUserNotesMaxSize));
    EXPECT_EQ(marks().size(), static_cast<size_t>(Constants::kUserNotesMaxSize));
}

TEST_F(NotesTest, NotesBegunInTheSameSecondAreBothKept) {
    signIn();
    write("one");
    // write has moved the clock to 1700000001; this puts it back to 1700000000, the id that "one"
    // already holds. "two" must then be given 1700000001 instead of replacing it.
    --now;
    write("two");
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1].created, stored()[0].created + 1);
}

TEST_F(NotesTest, AnAnonymousUsersNotesAreKeptButNotMarkedForTheCloud) {
    ASSERT_NE(SessionManager::startAnonymousSession(), nullptr);
    write("solo aqui");
    ASSERT_EQ(stored().size(), 1u);
    // The anonymous session has a database as well, so the empty list means that no mark was
    // written, not that none could be read.
    EXPECT_TRUE(marks().empty());
}

TEST_F(NotesTest, LineBreaksNeverRepeatAndANoteStopsAtEightLines) {
    signIn();
    notes->onNewNoteSelect(nullptr);
    eng::TextEntry* field = notes->textField();
    ASSERT_TRUE(field->openKeyboard());
    EXPECT_TRUE(notes->keyboardShown());
    eng::KeyboardCenter* keyboard = eng::KeyboardCenter::instance();
    keyboard->typeText("a");
    keyboard->pressReturn();
    // A return straight after a line break is dropped, so "a" and "b" end up one break apart.
    keyboard->pressReturn();
    keyboard->typeText("b");
    EXPECT_EQ(field->text(), "a\nb");

    for (int line = 3; line <= NotesLayer::kMaxLines; ++line) {
        keyboard->pressReturn();
        keyboard->typeText("c");
    }
    // The field grows with its text, so its height over the font size, cut to a whole number, is
    // the number of lines.
    EXPECT_EQ(static_cast<int>(field->contentSize().h / field->fontSize()), NotesLayer::kMaxLines);
    const std::string full = field->text();
    keyboard->pressReturn();  // a ninth line: the keyboard closes instead
    EXPECT_EQ(field->text(), full);
    EXPECT_FALSE(field->keyboardOpen());
    EXPECT_FALSE(notes->keyboardShown());

    // Text that would wrap onto a ninth line is taken back.
    ASSERT_TRUE(field->openKeyboard());
    // The whole phrase goes, not just the part past the edge, and the keyboard closes as it did
    // for the ninth line.
    keyboard->typeText(" una palabra muy larga que no cabe en la linea");
    EXPECT_EQ(field->text(), full);
    EXPECT_FALSE(field->keyboardOpen());
}

TEST_F(NotesTest, TheNotePageShowsTheRightTitleAndDeleteButton) {
    signIn();
    notes->onNewNoteSelect(nullptr);
    EXPECT_EQ(notes->notePage()->childByTag(NotesLayer::kTagDeleteMenu)->visible(), false);
    EXPECT_EQ(notes->textField()->text(), "");
    notes->onBackSelect(nullptr);

    // A bare node with a note's id and text as its user object is enough to open it. This test
    // stores no note 42, so the page's text comes from that object.
    eng::Ptr<NoteItemInfo> info(NoteItemInfo::create(42, "vieja"));
    eng::Ptr<eng::GraphNode> sender(eng::GraphNode::create());
    sender->setUserObject(info.get());
    notes->onNewNoteSelect(sender.get());
    EXPECT_EQ(notes->notePage()->childByTag(NotesLayer::kTagDeleteMenu)->visible(), true);
    EXPECT_EQ(notes->textField()->text(), "vieja");
    // Pages are swapped under the root: the page left has no parent, and the page shown is the
    // root's child.
    EXPECT_EQ(notes->mainPage()->parent(), nullptr);
    EXPECT_EQ(notes->notePage()->parent(), notes->root());
}

}  // namespace
