/*
 * Checks how dialogs enter and leave the overlay. A shown dialog joins the back-key stack, uses a
 * background shared with other open dialogs and keeps touches from the scene below; it must give
 * all of this up whether it is dismissed or removed by other code. The tests create and show a
 * dialog, settle the loop so that animations end, then read its parent, the background and the
 * stack. Background and stack are shared state, so the tests rely on the fixture to start with
 * both empty.
 */
#include "ui/Dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/ui/FrameUiFixture.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "events/EventsNotifier.h"
#include "i18n/Localization.h"
#include "scenekit/LHLayer.h"
#include "scenekit/PlistWriter.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/YesNoDialog.h"

using frame_ui_test::FrameUiTest;

namespace {

// Counts the answers a question receives. The returned bool decides whether the dialog closes
// after the click, so setting yesCloses to false lets a test press yes and keep the dialog open.
class Answers : public YesNoDialogDelegate {
public:
    bool onYesNoDialogClickYes(YesNoDialog*) override {
        ++yes;
        return yesCloses;
    }
    bool onYesNoDialogClickNo(YesNoDialog*) override {
        ++no;
        return true;
    }
    std::string yesNoDialogMessageString(YesNoDialog*) override { return "¿Seguro?"; }
    int yes = 0, no = 0;
    bool yesCloses = true;
};

// Counts show and dismiss notifications, so a test can tell a dismissal that was ignored from one
// that was carried out.
class Watcher : public DialogDelegate {
public:
    void onDialogWillShow(Dialog*) override { ++shown; }
    void onDialogDismiss(Dialog*) override { ++dismissed; }
    int shown = 0, dismissed = 0;
};

using DialogTest = FrameUiTest;

// The dialog shown first owns the background. The second one uses it without taking it over, so
// closing the second must leave it in place and closing the owner must remove it.
TEST_F(DialogTest, TwoDialogsShareOneBackgroundOwnedByTheFirst) {
    eng::Ptr<MessageDialog> first(MessageDialog::create("uno", kMessageDialogHorizontal1));
    eng::Ptr<MessageDialog> second(MessageDialog::create("dos", kMessageDialogVertical2));
    ASSERT_NE(nullptr, first->background());
    ASSERT_NE(nullptr, first->closeButton());
    first->show();
    second->show();
    EXPECT_EQ(first.get(), Dialog::sharedBackgroundOwner());
    ASSERT_NE(nullptr, Dialog::sharedBackground());
    EXPECT_EQ(first.get(), Dialog::sharedBackground()->parent());
    EXPECT_EQ(Dialog::kZOrder, second->z());
    // Opacity and scale are animated while a dialog opens, so their final values can be read after
    // the animation time has passed.
    settle();
    EXPECT_EQ(90, Dialog::sharedBackground()->opacity());
    EXPECT_FLOAT_EQ(1.f, second->contentLayer()->scale());

    // Passing false skips the closing animation: the parent is already null on the next line, with
    // no settle in between.
    second->dismiss(false);
    EXPECT_EQ(nullptr, second->parent());
    EXPECT_EQ(first.get(), Dialog::sharedBackgroundOwner());
    // With animation the two steps separate. The background goes at once, while the dialog keeps
    // its parent until the loop has run the animation.
    first->dismiss(true);
    EXPECT_EQ(nullptr, Dialog::sharedBackground());
    EXPECT_NE(nullptr, first->parent());  // still animating out
    settle();
    EXPECT_EQ(nullptr, first->parent());
    EXPECT_EQ(0u, OverlayLayer::sharedInstance()->childCount());
}

TEST_F(DialogTest, DismissWithoutParentDoesNothingAndLeavingTheGraphCleansUp) {
    eng::Ptr<MessageDialog> never(MessageDialog::create("nunca", 0));
    Watcher w;
    never->setDelegate(&w);
    // This dialog was never shown and so has no parent. Dismissing it must not reach the delegate,
    // otherwise dismissed would be 1 after the settle.
    never->dismiss(true);
    settle();
    EXPECT_EQ(0, w.dismissed);

    eng::Ptr<MessageDialog> dialog(MessageDialog::create("hola", 0));
    dialog->setDelegate(&w);
    dialog->show();
    EXPECT_EQ(1, w.shown);
    EXPECT_TRUE(BackKeyHandler::sharedBackKeyHandler()->contains(dialog.get()));
    // Removed by someone else, not dismissed: it must not stay on the stack nor keep the background.
    OverlayLayer::sharedInstance()->removeAllChildren();
    EXPECT_EQ(0u, BackKeyHandler::sharedBackKeyHandler()->size());
    EXPECT_EQ(nullptr, Dialog::sharedBackground());
    // A new dialog becoming the owner proves that the removed one released the role. If the old
    // owner were still recorded, this dialog would join its background instead of owning a new
    // one.
    eng::Ptr<MessageDialog> next(MessageDialog::create("otra", 0));
    next->show();
    EXPECT_EQ(next.get(), Dialog::sharedBackgroundOwner());
}

TEST_F(DialogTest, DelegateDestroyedBeforeTheDismissIsNotCalled) {
    eng::Ptr<MessageDialog> dialog(MessageDialog::create("hola", 1));
    auto w = std::make_unique<Watcher>();
    dialog->setDelegate(w.get());
    dialog->show();
    EXPECT_EQ(1, w->shown);
    // The delegate dies while the dialog is on screen. The dialog has to forget the pointer by
    // itself, because the dismiss below would otherwise call into freed memory.
    w.reset();
    EXPECT_EQ(nullptr, dialog->delegate());
    dialog->dismiss(false);
    EXPECT_EQ(nullptr, dialog->parent());
}

TEST_F(DialogTest, BackKeyDismissesOnlyTheTopClosableDialog) {
    EventsNotifier* events = EventsNotifier::sharedEventsNotifier();
    BackKeyHandler::sharedBackKeyHandler();
    // Nothing on the stack: nothing happens.
    events->notifyDidPressBackKey();

    eng::Ptr<MessageDialog> below(MessageDialog::create("abajo", 1));
    eng::Ptr<MessageDialog> top(MessageDialog::create("arriba", 1));
    below->show();
    top->show();
    // One key press closes one dialog. The one underneath stays and becomes the top of the stack,
    // ready for the next press.
    events->notifyDidPressBackKey();
    settle();
    EXPECT_EQ(nullptr, top->parent());
    EXPECT_NE(nullptr, below->parent());
    EXPECT_EQ(below.get(), BackKeyHandler::sharedBackKeyHandler()->top());

    // A yes/no question does not close on the back key, yet it still takes the press: it stays on
    // top, the closable dialog under it is not dismissed in its place, and no answer is counted.
    Answers answers;
    eng::Ptr<YesNoDialog> question(YesNoDialog::create(&answers));
    question->show();
    events->notifyDidPressBackKey();
    settle();
    EXPECT_NE(nullptr, question->parent());
    EXPECT_NE(nullptr, below->parent());
    EXPECT_EQ(question.get(), BackKeyHandler::sharedBackKeyHandler()->top());
    EXPECT_EQ(0, answers.yes + answers.no);
}

TEST_F(DialogTest, YesNoButtonsAskTheDelegateThroughOverlayTouches) {
    Answers answers;
    answers.yesCloses = false;
    eng::Ptr<YesNoDialog> question(YesNoDialog::create(&answers));
    ASSERT_NE(nullptr, question->yesButton());
    ASSERT_NE(nullptr, question->noButton());
    question->show();
    settle();
    // Taps are given in world coordinates, so the middle of the node's own box is converted
    // through its transform. This keeps the test independent of where the dialog places its
    // buttons.
    auto centreOf = [](eng::GraphNode* n) {
        return n->toWorld(eng::P2(n->contentSize().w * 0.5f, n->contentSize().h * 0.5f));
    };
    // A scene listener under the dialog must not see any of these touches.
    int sceneTouches = 0;
    eng::PointerListener* below = eng::PointerListener::create();
    // Returning true claims the touch. The counter therefore rises for any touch that gets past
    // the dialog.
    below->began = [&](eng::Pointer*, eng::PointerEvent*) {
        ++sceneTouches;
        return true;
    };
    eng::Stage::instance()->input()->attach(below, _scene);

    _loop.tap(1, centreOf(question->yesButton()));
    EXPECT_EQ(1, answers.yes);
    settle();
    EXPECT_NE(nullptr, question->parent());  // the delegate said no

    _loop.tap(2, eng::P2(5.f, 5.f));  // outside every element
    EXPECT_EQ(0, sceneTouches);

    _loop.tap(3, centreOf(question->noButton()));
    EXPECT_EQ(1, answers.no);
    settle();
    EXPECT_EQ(nullptr, question->parent());
    // The same point as the second tap. It was held back while the dialog was open and reaches the
    // scene now, which shows that the dialog was the blocker and not the position.
    _loop.tap(4, eng::P2(5.f, 5.f));
    EXPECT_EQ(1, sceneTouches);
    // The listener's lambda refers to the local counter, so it must be detached before the test
    // returns.
    eng::Stage::instance()->input()->detach(below);
}

TEST_F(DialogTest, CloseButtonClosesOnlyWhenTheTouchEndsOnIt) {
    eng::Ptr<MessageDialog> dialog(MessageDialog::create("hola", 1));
    dialog->show();
    settle();
    eng::ImageBarItem* close = dialog->closeButton();
    // The hit rectangle is in the space of the button's parent, which is why the parent does the
    // conversion. The offset of 5 moves the point off the corner and inside the button.
    const eng::P2 onButton = close->parent()->toWorld(close->hitRect().origin + eng::P2(5.f, 5.f));
    _loop.down(1, onButton);
    EXPECT_TRUE(close->selected());
    // The finger goes down on the button and up in another place. The button was selected, but the
    // dialog must stay open.
    _loop.up(1, eng::P2(512.f, 384.f));
    settle();
    EXPECT_NE(nullptr, dialog->parent());
    _loop.tap(2, onButton);
    settle();
    EXPECT_EQ(nullptr, dialog->parent());
}

TEST_F(DialogTest, NoConnectionDialogIsAClosableMessage) {
    eng::Ptr<NoConnectionDialog> d(NoConnectionDialog::create());
    ASSERT_NE(nullptr, d.get());
    EXPECT_TRUE(d->canDismiss());
    EXPECT_EQ(Localization::getInstance()->getLocalizedText(NoConnectionDialog::kMessage), d->text());
    EXPECT_EQ("", MessageDialog::backgroundName(9));
    EXPECT_EQ("pop-up_vertical_1", MessageDialog::backgroundName(3));
}

// Writes a small level document of 800 by 600 with one sprite in its main layer, then loads it
// into a dialog to check the placement.
TEST_F(DialogTest, LevelFileIsCentredWithTheCloseButtonInItsTopRightCorner) {
    kit::PValue tp = kit::PValue::dict();
    tp.set("Position", kit::PValue::string("{400, 300}"));
    tp.set("SpriteSize", kit::PValue::string("{10, 10}"));
    kit::PValue sprite = kit::PValue::dict();
    sprite.set("NodeType", kit::PValue::string("LHSprite"));
    sprite.set("UniqueName", kit::PValue::string("text_placeholder"));
    sprite.set("TextureProperties", tp);
    kit::PValue children = kit::PValue::array();
    children.append(sprite);
    kit::PValue main = kit::PValue::dict();
    main.set("NodeType", kit::PValue::string("LHLayer"));
    main.set("UniqueName", kit::PValue::string("MAIN_LAYER"));
    main.set("Children", children);
    kit::PValue nodes = kit::PValue::array();
    nodes.append(main);
    kit::PValue prefs = kit::PValue::dict();
    prefs.set("GameWorld", kit::PValue::string("{{0, 0}, {800, 600}}"));
    kit::PValue root = kit::PValue::dict();
    root.set("ScenePreference", prefs);
    root.set("NODES_INFO", nodes);
    ASSERT_TRUE(kit::PlistWriter::writeFile(_loop.dir().file("levels_dialog.plhs"), root));

    eng::Ptr<MessageDialog> dialog(MessageDialog::create("", 9));
    ASSERT_TRUE(dialog->loadFromLevelFile(_loop.dir().file("levels_dialog.plhs")));
    old::LHLayer* layer = dialog->loader()->layerWithUniqueName("MAIN_LAYER");
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(eng::Sz(800.f, 600.f), layer->contentSize());
    // Centring leaves 112 units on either side of the 800 wide document, 1024 in all. The y offset
    // is negative because the corner below is counted from a height of 768 and not from the
    // document's 600: -84 + 768 = 684, which equals 84 + 600.
    EXPECT_EQ(eng::P2(112.f, -84.f), layer->position());
    // The document's top-right corner: (112 + 800, -84 + 768).
    EXPECT_EQ(eng::P2(912.f, 684.f), dialog->closeButton()->position());
    // An anchor above 1 pulls the button inwards from the corner. For a button 80 units wide the
    // right edge ends 0.4 * 80 = 32 units to the left of x = 912.
    EXPECT_EQ(eng::P2(1.4f, 1.4f), dialog->closeButton()->anchor());
    EXPECT_NE(nullptr, dialog->loader()->spriteWithUniqueName("text_placeholder"));

    // Loading again replaces the document; one that cannot be read leaves an empty content.
    EXPECT_FALSE(dialog->loadFromLevelFile(_loop.dir().file("missing.plhs")));
    EXPECT_EQ(nullptr, dialog->loader()->spriteWithUniqueName("text_placeholder"));
}

TEST_F(DialogTest, DismissAllClosesTheChainOfParentDialogs) {
    eng::Ptr<MessageDialog> outer(MessageDialog::create("fuera", 1));
    outer->show();
    eng::Ptr<MessageDialog> inner(MessageDialog::create("dentro", 1));
    // Passing the outer dialog links the two, and dismissAll on the inner one follows that link.
    // Without animation both are gone on return, so no settle is needed.
    inner->show(outer.get());
    inner->dismissAll(false);
    EXPECT_EQ(nullptr, inner->parent());
    EXPECT_EQ(nullptr, outer->parent());
    EXPECT_EQ(0u, BackKeyHandler::sharedBackKeyHandler()->size());
}

}  // namespace
