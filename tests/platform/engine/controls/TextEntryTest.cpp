/*
 * Drives a text entry through the shared keyboard and checks what its listener is asked, what text
 * results and when the keyboard closes. One Listener object serves as the entry's listener and as
 * a keyboard watcher, so questions and shown or hidden notices land in one log and their order can
 * be compared. The keyboard instance outlives a single test, so the fixture resets it before and
 * after each one.
 */
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/KeyboardWatcher.h"
#include "engine/controls/TextEntry.h"
#include "engine/controls/TextEntryListener.h"

#include "StageFixture.h"

#include <string>
#include <vector>

namespace controls_test {
namespace {

using eng::KeyboardCenter;
using eng::TextEntry;

// Answers as configured and logs what it was asked.
struct Listener : eng::TextEntryListener, eng::KeyboardWatcher {
    // Returned unchanged by the callbacks below: true vetoes the action, false lets it go ahead.
    bool refuseOpen = false, refuseClose = false, refuseDelete = false;
    bool handleInsert = false;
    std::vector<std::string> log;
    bool onOpen(TextEntry*) override {
        log.push_back("open?");
        return refuseOpen;
    }
    bool onClose(TextEntry*) override {
        log.push_back("close?");
        return refuseClose;
    }
    bool onInsert(TextEntry* e, const std::string& text) override {
        log.push_back("insert " + text);
        // False leaves the insertion to the entry's default editing; true means the listener has
        // dealt with the text itself, even when it added nothing.
        if (!handleInsert) {
            return false;
        }
        // Appends itself and refuses two line breaks in a row.
        if (!(text == "\n" && !e->text().empty() && e->text().back() == '\n')) {
            e->setText(e->text() + text);
        }
        return true;
    }
    bool onDelete(TextEntry*, const std::string& removed) override {
        log.push_back("delete " + removed);
        return refuseDelete;
    }
    void keyboardDidShow(const eng::Box&) override { log.push_back("shown"); }
    void keyboardDidHide(const eng::Box&) override { log.push_back("hidden"); }
};

class TextEntryTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        KeyboardCenter::instance()->reset();
        KeyboardCenter::instance()->addWatcher(&listener);
        entry = TextEntry::create("Escribe tu nota: ", "fonts/none.ttf", 60, eng::Sz(350, 0));
        entry->setListener(&listener);
        scene->addChild(entry);
    }
    void TearDown() override {
        // Reset while the entry and the listener still exist; the listener is a fixture member and
        // dies only after TearDown.
        KeyboardCenter::instance()->reset();
        StageFixture::TearDown();
    }
    void type(const std::string& s) { KeyboardCenter::instance()->typeText(s); }

    TextEntry* entry = nullptr;
    Listener listener;
};

TEST_F(TextEntryTest, OpenAndCloseAskTheListener) {
    listener.refuseOpen = true;
    EXPECT_FALSE(entry->openKeyboard());
    EXPECT_EQ(KeyboardCenter::instance()->focused(), nullptr);

    listener.refuseOpen = false;
    EXPECT_TRUE(entry->openKeyboard());
    listener.refuseClose = true;
    EXPECT_FALSE(entry->closeKeyboard());
    EXPECT_TRUE(entry->keyboardOpen());
    listener.refuseClose = false;
    EXPECT_TRUE(entry->closeKeyboard());
    // The refused attempts leave only their question in the log: the first "open?" has no "shown"
    // after it and the first "close?" no "hidden".
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"open?", "open?", "shown", "close?", "close?", "hidden"}));
}

TEST_F(TextEntryTest, DefaultEditing) {
    ASSERT_TRUE(entry->openKeyboard());
    EXPECT_EQ(entry->shownText(), "Escribe tu nota: ");
    type("hola ");
    type("ñu");
    KeyboardCenter::instance()->backspace();
    EXPECT_EQ(entry->text(), "hola ñ");
    // The x goes in, the break closes the keyboard, and the y behind it is dropped with the rest
    // of the input.
    type("x\r\ny");  // a line break that nobody handles closes the keyboard
    EXPECT_EQ(entry->text(), "hola ñx");
    EXPECT_FALSE(entry->keyboardOpen());
    type("z");
    EXPECT_EQ(entry->text(), "hola ñx") << "closed: typing goes nowhere";
}

TEST_F(TextEntryTest, ListenerHandlesInsertionsAndRefusesDeletions) {
    listener.handleInsert = true;
    listener.refuseDelete = true;
    entry->openKeyboard();
    type("a");
    KeyboardCenter::instance()->pressReturn();
    // The text already ends in a line break, so the listener adds nothing but still answers true,
    // and the result is "a\nb" with one break.
    KeyboardCenter::instance()->pressReturn();
    type("b");
    KeyboardCenter::instance()->backspace();
    EXPECT_EQ(entry->text(), "a\nb");
    EXPECT_TRUE(entry->keyboardOpen()) << "handled line breaks leave the keyboard alone";
    EXPECT_EQ(listener.log.back(), "delete b");
}

TEST_F(TextEntryTest, SizeFollowsTheTextSoLinesCanBeCounted) {
    EXPECT_EQ(entry->label()->text(), "Escribe tu nota: ");
    EXPECT_EQ(entry->label()->textColor(), entry->placeholderColor());
    entry->setTextColor(eng::RGBA8(57, 115, 27, 255));
    entry->setText("uno\ndos\ntres");
    EXPECT_EQ(entry->label()->textColor(), eng::RGBA8(57, 115, 27, 255));
    EXPECT_FLOAT_EQ(entry->contentSize().w, 350.f);
    // With the font size of 60 given at creation, three lines need a height of at least 180 and
    // below 240, as the cast drops the fraction.
    EXPECT_EQ(static_cast<int>(entry->contentSize().h / entry->fontSize()), 3);
    entry->setText(std::string(60, 'x'));  // wraps at the box width: more than one line
    EXPECT_GT(static_cast<int>(entry->contentSize().h / entry->fontSize()), 1);
}

TEST_F(TextEntryTest, LeavingTheStageClosesTheKeyboard) {
    entry->openKeyboard();
    entry->removeFromParent();
    EXPECT_FALSE(entry->keyboardOpen());
    EXPECT_EQ(KeyboardCenter::instance()->focused(), nullptr);
    // The listener is still asked on the way out, and no "hidden" notice comes after the question.
    EXPECT_EQ(listener.log.back(), "close?");
}

}  // namespace
}  // namespace controls_test
