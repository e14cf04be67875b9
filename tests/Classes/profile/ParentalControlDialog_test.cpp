/*
 * Tests the gate that asks for one of three icons before a guarded feature opens. showGate()
 * builds and shows a gate, pick() activates an icon by its index, and the tests then read the
 * delegate's counters, the screens opened and the stored setting. A right answer reaches the
 * delegate at once, and its result decides whether the gate closes. A wrong one first shows a
 * message and is reported when that message closes. The random source is static, so the fixture
 * sets it and puts the default back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ProfileTestSupport.h"
#include "engine/Rand.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/StrokeTextNode.h"
#include "profile/ParentalControlDialog.h"
#include "profile/ParentalControlDialogDelegate.h"
#include "storage/AppSettings.h"

namespace {

// Stands for a feature behind the gate: a right answer opens its page through the navigator.
class GuardedPage : public ParentalControlDialogDelegate {
public:
    // Opens the page from inside the callback, while the gate is still handling the answer. When a
    // test has stubbed the web page, a success therefore also leaves an entry in opened.
    bool onParentalControlSuccess(ParentalControlDialog*) override {
        ++successes;
        ScreenArgs args;
        args.url = "http://127.0.0.1:1/outside.html";
        Navigator::sharedNavigator()->open(ScreenId::WebPage, args);
        return answer;
    }
    bool onParentalControlWrong(ParentalControlDialog*) override {
        ++wrongs;
        return answer;
    }
    int successes = 0;
    int wrongs = 0;
    // Returned by both callbacks: true lets the gate close, false keeps it up.
    bool answer = true;
};

class ParentalControlDialogTest : public profiletest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Draws the gates from the engine's generator, so a test that seeds it gets the same gates
        // in each run.
        ParentalControlDialog::setRandomSource(&eng::Rand::next);
    }
    void TearDown() override {
        // Lets go of the kept gate before the base fixture takes its own state down. The null
        // source then brings back the default one for later tests.
        held = nullptr;
        ParentalControlDialog::setRandomSource(nullptr);
        ProfileFixture::TearDown();
    }
    // Returns null, with the failure already noted, if no gate could be made, so callers assert
    // the result. The pointer is borrowed and stays good through held until the next showGate() or
    // TearDown.
    ParentalControlDialog* showGate(int kind = ParentalControlDialog::kControlTypeRandom) {
        ParentalControlDialog* gate = ParentalControlDialog::create(kind, &page);
        EXPECT_NE(gate, nullptr);
        // Kept, so that a test may look at a gate that has closed.
        held = gate;
        if (gate != nullptr) {
            gate->show();
            loop.frames(1);
        }
        return gate;
    }
    // The next index, wrapping round: 0 gives 1, 1 gives 2 and 2 gives 0. It stays in range and
    // differs from the right answer.
    static int wrongAnswer(const ParentalControlDialog* gate) { return (gate->rightAnswer() + 1) % 3; }
    static void pick(ParentalControlDialog* gate, int index) {
        // A fatal assertion needs a function returning void, and it ends only this helper, not the
        // calling test.
        ASSERT_EQ(gate->icons().size(), 3u);
        gate->icons()[static_cast<size_t>(index)]->activate();
    }
    static long gateSetting() { return AppSettings().readSettingLong(AppSettings::kSettingParentalControl); }

    // Declared before held, so it is destroyed after it: a gate keeps a pointer to this delegate.
    GuardedPage page;
    eng::Ptr<ParentalControlDialog> held;
};

TEST_F(ParentalControlDialogTest, EachGateChoosesItsKindAndItsAnswerAfresh) {
    // The fixed seed makes the 40 draws repeatable, so finding all six pairs of kind and answer (2
    // * 3) is not left to chance.
    eng::Rand::seed(11);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 40; ++i) {
        eng::Ptr<ParentalControlDialog> gate(
            ParentalControlDialog::create(ParentalControlDialog::kControlTypeRandom, &page));
        ASSERT_TRUE(gate);
        seen.insert({gate->kind(), gate->rightAnswer()});
        // The question names the right icon, in the order the icons show them.
        const std::string question = gate->questionLabel()->text();
        const std::string lead = gate->kind() == ParentalControlDialog::kControlTypeColor
                                     ? "Selecciona el color "
                                     : "Selecciona el número ";
        EXPECT_EQ(question, lead + gate->answerName(gate->rightAnswer()) + " para continuar.");
        ASSERT_EQ(gate->icons().size(), 3u);
        for (int n = 0; n < 3; ++n) {
            // The tag equals the position, which is what lets pick() use an answer as an index
            // into icons().
            EXPECT_EQ(gate->icons()[static_cast<size_t>(n)]->tag(), n);
        }
    }
    // Both kinds and every answer come up: a child cannot learn one gate by heart.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(ParentalControlDialogTest, TheDefaultSourceDoesNotFollowTheEnginesRepeatableNumbers) {
    ParentalControlDialog::setRandomSource(nullptr);
    // Two runs of the engine's sequence from the same seed would give the same gates; the default
    // source does not care about that seed.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 60; ++i) {
        // Seeded anew before each gate: a source that followed the engine would draw the same pair
        // 60 times and leave one entry in the set. Sixty equal draws from an independent source
        // are too unlikely to matter.
        eng::Rand::seed(1);
        eng::Ptr<ParentalControlDialog> gate(
            ParentalControlDialog::create(ParentalControlDialog::kControlTypeRandom, &page));
        ASSERT_TRUE(gate);
        seen.insert({gate->kind(), gate->rightAnswer()});
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ParentalControlDialogTest, AnswerNamesFollowTheOrderOfTheIcons) {
    eng::Ptr<ParentalControlDialog> colour(
        ParentalControlDialog::create(ParentalControlDialog::kControlTypeColor, &page));
    eng::Ptr<ParentalControlDialog> number(
        ParentalControlDialog::create(ParentalControlDialog::kControlTypeNumber, &page));
    ASSERT_TRUE(colour && number);
    EXPECT_EQ(colour->kind(), ParentalControlDialog::kControlTypeColor);
    // Joining the three names checks their order in one comparison: 0 is amarillo, 1 verde, 2
    // rojo.
    EXPECT_EQ(colour->answerName(0) + colour->answerName(1) + colour->answerName(2), "amarilloverderojo");
    EXPECT_EQ(number->answerName(0) + number->answerName(1) + number->answerName(2), "unodostres");
    // An index past the last icon gives an empty name.
    EXPECT_EQ(number->answerName(3), "");
}

TEST_F(ParentalControlDialogTest, AWrongAnswerShowsTheFailureMessageAndOpensNothing) {
    stubScreen(ScreenId::WebPage);
    AppSettings().setSettingLong(AppSettings::kSettingParentalControl, 1);
    // Requests made before the gate appears are not its doing, so the later count is compared with
    // this one.
    const size_t requestsBefore = server.requests().size();
    ParentalControlDialog* gate = showGate();
    ASSERT_NE(gate, nullptr);

    pick(gate, wrongAnswer(gate));
    loop.frames(20);
    EXPECT_TRUE(messageShown("Oops, no pasaste la prueba."));
    EXPECT_EQ(gate->failureMessage()->parent(), gate);
    EXPECT_EQ(page.successes, 0);
    // While the message is up the delegate has heard nothing yet; the report waits for it to
    // close.
    EXPECT_EQ(page.wrongs, 0);
    EXPECT_EQ(gateSetting(), 1);

    // Closing the message reports the failure and the gate goes; no page was opened or requested.
    gate->failureMessage()->dismiss(false);
    loop.frames(20);
    EXPECT_EQ(page.wrongs, 1);
    // The gate is off the screen here, and the pointer is still usable because held keeps a
    // reference.
    EXPECT_FALSE(gate->isShown());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(server.requests().size(), requestsBefore);
    EXPECT_EQ(gateSetting(), 1);
}

TEST_F(ParentalControlDialogTest, TheRightAnswerOpensWhatTheGateGuards) {
    // Stubbed before the answer, so the navigator has a screen to open and its name ends up in
    // opened.
    stubScreen(ScreenId::WebPage);
    ParentalControlDialog* gate = showGate(ParentalControlDialog::kControlTypeNumber);
    ASSERT_NE(gate, nullptr);
    pick(gate, gate->rightAnswer());
    loop.frames(20);
    EXPECT_EQ(page.successes, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"web-page"});
    EXPECT_FALSE(gate->isShown());
}

TEST_F(ParentalControlDialogTest, ADelegateThatAnswersFalseKeepsTheGateUp) {
    // A right answer alone does not close the gate. The delegate is told once and can hold it
    // open.
    page.answer = false;
    ParentalControlDialog* gate = showGate();
    ASSERT_NE(gate, nullptr);
    pick(gate, gate->rightAnswer());
    loop.frames(20);
    EXPECT_EQ(page.successes, 1);
    EXPECT_TRUE(gate->isShown());
}

TEST_F(ParentalControlDialogTest, TheGateHasNoCloseButtonAndIgnoresTheBackKey) {
    ParentalControlDialog* gate = showGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->closeButton(), nullptr);
    EXPECT_FALSE(gate->canDismiss());
    // Sent straight to the handler, as a key press would arrive. The 20 frames leave time for a
    // closing to show, and neither counter may move.
    BackKeyHandler::sharedBackKeyHandler()->onEventDidPressBackKey();
    loop.frames(20);
    EXPECT_TRUE(gate->isShown());
    EXPECT_EQ(page.wrongs + page.successes, 0);
}

// The check box starts from the setting; a right answer writes the box's state back.
struct HideCase {
    // Any value but 0 means that the gate is required.
    long settingBefore;
    bool startsHidden;  // the box starts in its second state
    bool switchBox;     // the parent switches it before answering
    long settingAfter;
};

// The base is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GateHideBoxTest : public ParentalControlDialogTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(GateHideBoxTest, ARightAnswerWritesTheHideChoice) {
    const HideCase& c = GetParam();
    AppSettings().setSettingLong(AppSettings::kSettingParentalControl, c.settingBefore);
    ParentalControlDialog* gate = showGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->checkbox(), nullptr);
    // State 1 stands for "hidden" and goes with a setting of 0; state 0 goes with any other value.
    EXPECT_EQ(gate->checkbox()->index(), c.startsHidden ? 1u : 0u);
    if (c.switchBox) {
        gate->checkbox()->activate();
    }
    pick(gate, gate->rightAnswer());
    // Read with no frame in between, so the setting has to be written while the icon's activation
    // is handled.
    EXPECT_EQ(gateSetting(), c.settingAfter);
    EXPECT_EQ(ParentalControlDialog::mustShowParentalControl(), c.settingAfter != 0);
}

// Switching the box turns 1 into 0 and 0 into 1, and an untouched box keeps its meaning. The last
// case starts from 7 and ends as 1: what is written comes from the box, not from the old number.
INSTANTIATE_TEST_SUITE_P(Settings, GateHideBoxTest,
                         ::testing::Values(HideCase{1, false, true, 0}, HideCase{1, false, false, 1},
                                           HideCase{0, true, false, 0}, HideCase{0, true, true, 1},
                                           HideCase{7, false, false, 1}));

TEST_F(ParentalControlDialogTest, AWrongAnswerNeverWritesTheHideChoice) {
    AppSettings().setSettingLong(AppSettings::kSettingParentalControl, 1);
    ParentalControlDialog* gate = showGate();
    ASSERT_NE(gate, nullptr);
    // The box now says "hide", so a write would store 0 and the check below would fail.
    gate->checkbox()->activate();
    pick(gate, wrongAnswer(gate));
    EXPECT_TRUE(ParentalControlDialog::mustShowParentalControl());
}

TEST_F(ParentalControlDialogTest, TheHideBoxCanBeHidden) {
    ParentalControlDialog* gate = showGate(ParentalControlDialog::kControlTypeNumber);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->hideBox(), nullptr);
    EXPECT_TRUE(gate->hideBox()->visible());
    // The gate as a feature shows it, hide box included.
    loop.frames(20);
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(1024, 768);
    ASSERT_TRUE(renderer);
    // The stage has to be drawn before its pixels can be read back. The box is switched off after
    // the picture is saved, so it appears in it.
    renderer->renderStage();
    eng::Ptr<eng::Bitmap> screen(renderer->readScreen());
    EXPECT_TRUE(screen && screen->savePng(std::string(PROFILE_SCREENSHOTS) + "/gate_with_hide_box.png"));
    gate->showHideParentalControlCheckbox(false);
    EXPECT_FALSE(gate->hideBox()->visible());
}

}  // namespace
