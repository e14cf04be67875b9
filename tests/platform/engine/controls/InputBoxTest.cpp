/*
 * Drives a text box through taps and a shared keyboard center, and checks its text, its displayed
 * form and the order of notifications. One log listens to both the box and the keyboard, so their
 * events land in a single sequence. Focus belongs to the center: a box receives typed text only
 * while it holds the keyboard. The last test exercises the UTF-8 helpers alone and needs no stage.
 */
#include "engine/controls/InputBox.h"
#include "engine/controls/InputBoxListener.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/KeyboardWatcher.h"
#include "engine/controls/Utf8Text.h"

#include "StageFixture.h"

#include <string>
#include <vector>

namespace controls_test {
namespace {

using eng::InputBox;
using eng::KeyboardCenter;
using eng::P2;
using eng::Sz;

// Registered twice, as box listener and as keyboard watcher. Sharing one vector is what lets the
// tests check the order of events across the two sources.
struct Log : eng::InputBoxListener, eng::KeyboardWatcher {
    std::vector<std::string> events;
    void editingBegan(InputBox*) override { events.push_back("began"); }
    void editingEnded(InputBox*) override { events.push_back("ended"); }
    void textChanged(InputBox*, const std::string& t) override { events.push_back("changed " + t); }
    void returned(InputBox*) override { events.push_back("return"); }
    void keyboardDidShow(const eng::Box&) override { events.push_back("shown"); }
    void keyboardDidHide(const eng::Box&) override { events.push_back("hidden"); }
};

// A 300 x 60 single-line box centred at (300, 300), as the login screens use it.
class InputBoxTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        KeyboardCenter::instance()->reset();
        KeyboardCenter::instance()->addWatcher(&log);
        eng::GraphNode* frame = eng::GraphNode::create();
        box = InputBox::create(Sz(300, 60), frame);
        box->setMode(InputBox::Mode::SingleLine);
        box->setReturnKey(InputBox::ReturnKey::Done);
        box->setMaxLength(20);
        box->setFont("LondrinaSolid-Regular", 28);
        box->setFontColor(eng::RGB8(0, 100, 0));
        box->setListener(&log);
        box->setPosition(P2(300, 300));
        scene->addChild(box);
    }
    void TearDown() override {
        // The center outlives the fixture while the log registered with it does not, so it is
        // reset before the log is destroyed.
        KeyboardCenter::instance()->reset();
        StageFixture::TearDown();
    }

    InputBox* box = nullptr;
    Log log;
};

TEST_F(InputBoxTest, TapFocusesAndTypedTextArrives) {
    EXPECT_EQ(box->background()->contentSize(), Sz(300, 60));
    EXPECT_FALSE(KeyboardCenter::instance()->typeText("x")) << "nobody holds the keyboard yet";
    tap(300, 300);
    ASSERT_TRUE(box->editing());
    EXPECT_EQ(KeyboardCenter::instance()->focused(), box);
    KeyboardCenter::instance()->typeText("ana");
    KeyboardCenter::instance()->backspace();
    KeyboardCenter::instance()->pressReturn();
    EXPECT_EQ(box->text(), "an");
    EXPECT_FALSE(box->editing());
    // Text typed in one call gives one change event: "ana" arrives whole, then backspace reports
    // "an". Return is reported first, then the keyboard hides, and only after that does editing
    // end.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "shown", "changed ana", "changed an", "return",
                                                    "hidden", "ended"}));
}

TEST_F(InputBoxTest, TapOutsideDoesNothing) {
    // The box is 300 wide around x = 300, so it spans 150 to 450 and this tap lands well to its
    // right.
    tap(600, 300);
    EXPECT_FALSE(box->editing());
    EXPECT_TRUE(log.events.empty());
}

// Each case runs on the same box, so text, placeholder and password mode are set again every time.
// The limit of 20 from SetUp applies: three groups of "ñandú-" make 18 characters and "ña" fills
// the last two, although the result takes more than 20 bytes. In the invalid-byte case, the lone
// lead byte ending the first string is dropped at once and not joined to the "b" typed next.
TEST_F(InputBoxTest, TypingRules) {
    struct Case {
        const char* name;
        bool password;
        std::vector<std::string> typed;
        std::string wantText;
        std::string wantShown;
        bool stillEditing;
    };
    const std::vector<Case> cases = {
        {"max length counts characters",
         false,
         {"ñandú-ñandú-ñandú-ñandú"},
         "ñandú-ñandú-ñandú-ña",
         "ñandú-ñandú-ñandú-ña",
         true},
        {"line break ends single-line editing", false, {"ab\ncd"}, "ab", "ab", false},
        {"invalid bytes are dropped", false, {std::string("a\xff\xc3"), "b"}, "ab", "ab", true},
        {"password shows bullets", true, {"pé1"}, "pé1", "\u25CF\u25CF\u25CF", true},
        {"empty shows the placeholder", false, {}, "", "Usuario", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        box->setPlaceholder("Usuario");
        box->setPassword(c.password);
        box->openKeyboard();
        for (const std::string& t : c.typed) {
            KeyboardCenter::instance()->typeText(t);
        }
        EXPECT_EQ(box->text(), c.wantText);
        EXPECT_EQ(box->shownText(), c.wantShown);
        EXPECT_EQ(box->editing(), c.stillEditing);
        // The line-break case has already stopped editing by now, so this also runs on a box
        // without the keyboard.
        box->closeKeyboard();
    }
}

TEST_F(InputBoxTest, LabelShowsWhatTheBoxShows) {
    box->setPlaceholder("Usuario");
    EXPECT_EQ(box->label()->text(), "Usuario");
    EXPECT_EQ(box->label()->textColor(), eng::RGBA8(127, 127, 127, 255));
    box->setPassword(true);
    // The label gets three bullets for three characters and switches from the grey placeholder
    // colour to the font colour, here with full alpha.
    box->setText("abc");
    EXPECT_EQ(box->label()->text(), "\u25CF\u25CF\u25CF");
    EXPECT_EQ(box->label()->textColor(), eng::RGBA8(0, 100, 0, 255));
    EXPECT_FLOAT_EQ(box->label()->fontSize(), 28.f);
}

TEST_F(InputBoxTest, ProgrammaticTextFollowsTheLimitSilently) {
    box->setText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(box->text(), "abcdefghijklmnopqrst");
    box->setMaxLength(3);
    // Lowering the limit cuts text that is already stored, not just later input, and still sends
    // no change event.
    EXPECT_EQ(box->text(), "abc");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(InputBoxTest, FocusMovesBetweenBoxesAndLeavesWithTheNode) {
    InputBox* other = InputBox::create(Sz(100, 40));
    scene->addChild(other);
    box->openKeyboard();
    other->openKeyboard();
    EXPECT_FALSE(box->editing());
    EXPECT_TRUE(other->editing());
    // The second box has no listener, so only the first box's events appear. There is no "hidden"
    // because the keyboard passes straight from one box to the other.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "shown", "ended"})) << "the keyboard stays up";

    // Removing the focused box from the scene must also release the keyboard, or the center would
    // keep pointing at a node that has left.
    other->removeFromParent();
    EXPECT_EQ(KeyboardCenter::instance()->focused(), nullptr);
    EXPECT_EQ(log.events.back(), "hidden");
    EXPECT_FALSE(KeyboardCenter::instance()->typeText("x"));
}

TEST(Utf8TextTest, CharacterEdits) {
    using eng::Utf8Text;
    // The string is 7 bytes long: one each for "a" and "o", two for "ñ" and three for "€". The
    // count is of characters, hence 4.
    EXPECT_EQ(Utf8Text::length("año€"), 4u);
    EXPECT_EQ(Utf8Text::prefix("año€x", 4), "año€");
    EXPECT_EQ(Utf8Text::dropLast("año€"), "año");
    EXPECT_EQ(Utf8Text::last("año€"), "€");
    EXPECT_EQ(Utf8Text::dropLast(""), "");
    // C0 AF is a two-byte spelling of "/" and ED A0 80 encodes U+D800. Both are removed whole,
    // with no replacement character put in their place.
    EXPECT_EQ(Utf8Text::sanitize(std::string("o\xc0\xafk\xed\xa0\x80!")), "ok!") << "overlong and surrogate";
}

}  // namespace
}  // namespace controls_test
