/*
 * Covers the loading indicator, of which there is at most one current instance, reached through
 * static calls. Most tests show it on the overlay above a screen that counts touches, then tap to
 * learn whether the indicator or the screen got them. Others follow the instance through its ends:
 * a cancel, an animated dismissal, a parent that is removed, or the leaving of the screen in
 * front. Layers in the overlay are counted separately from the current instance, since a fading
 * layer is still a child after it has stopped being current.
 */
#include <climits>

#include "AppFixture.h"
#include "app/BaseLayer.h"
#include "app/FrameServices.h"
#include "engine/controls/BarItem.h"
#include "engine/render/TextNode.h"

namespace app_test {
namespace {

class CancelTarget : public eng::Counted {
public:
    bool init() { return true; }
    void onCancel(eng::Counted*) { ++cancels; }
    int cancels = 0;
};

class Screen : public BaseLayer {
public:
    bool onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class LoadingLayerTest : public AppFixture {
protected:
    // Touches are registered before the screen runs, so any tap the indicator lets through raises
    // the screen's count. The overlay has to be installed before the indicator can be shown on it.
    void SetUp() override {
        AppFixture::SetUp();
        screen = eng::make<Screen>();
        screen->registerTouchEvents(true);
        eng::Stage::instance()->runFirst(screen->baseScene());
        FrameServices::installOverlay();
        loop->frames(1);
    }

    // Looks at direct children only, and also counts layers that are fading out and no longer
    // current.
    static size_t loadingLayersIn(eng::GraphNode* parent) {
        size_t n = 0;
        for (eng::GraphNode* child : parent->children()) {
            n += dynamic_cast<LoadingLayer*>(child) ? 1 : 0;
        }
        return n;
    }

    Screen* screen = nullptr;
};

TEST_F(LoadingLayerTest, ShowingWhileShownLeavesExactlyOne) {
    LoadingLayer::show(false, "");
    LoadingLayer* first = LoadingLayer::current();
    ASSERT_NE(first, nullptr);
    // The highest possible z order puts the indicator above its siblings.
    EXPECT_EQ(first->z(), INT_MAX);
    LoadingLayer::show(false, "Otra vez");
    EXPECT_NE(LoadingLayer::current(), nullptr);
    EXPECT_EQ(loadingLayersIn(FrameServices::overlayNode()), 1u);
}

TEST_F(LoadingLayerTest, WithoutAnInstanceDismissAndMessageDoNothing) {
    LoadingLayer::dismiss(true);
    LoadingLayer::setLoadingMessage("Nada");
    // A null parent is ignored, and no instance is left behind.
    LoadingLayer::show(nullptr, false, "sin padre");
    EXPECT_EQ(LoadingLayer::current(), nullptr);
}

TEST_F(LoadingLayerTest, LongMessagesShrinkToTheWidthLessTwoHundredAndShortOnesKeepScaleOne) {
    LoadingLayer::show(false, "Cargando");
    LoadingLayer* layer = LoadingLayer::current();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->label(), nullptr);
    EXPECT_FLOAT_EQ(layer->label()->scaleX(), 1.f);

    // With a window 1024 wide the label may take 1024 - 200 = 824. Sixty wide letters exceed that,
    // so the scale becomes 824 / width; a label 1648 wide, for instance, would get 0.5.
    LoadingLayer::setLoadingMessage(std::string(60, 'W'));
    const float width = layer->label()->contentSize().w;
    ASSERT_GT(width, 824.f);
    EXPECT_NEAR(layer->label()->scaleX(), (1024.f - 200.f) / width, 1e-4f);
    EXPECT_LE(width * layer->label()->scaleX(), 824.f + 0.01f);
}

TEST_F(LoadingLayerTest, ItSwallowsTouchesAndItsCancelButtonCallsTheTargetOnce) {
    eng::Ptr<CancelTarget> target = eng::make<CancelTarget>();
    LoadingLayer::showCancelable(FrameServices::overlayNode(), false, target.get(),
                                 static_cast<eng::Handler>(&CancelTarget::onCancel), "");
    LoadingLayer* layer = LoadingLayer::current();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->cancelButton(), nullptr);
    EXPECT_TRUE(layer->cancelButton()->visible());

    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 0);  // the screen under it gets nothing
    EXPECT_EQ(target->cancels, 0);

    // Moving off the button before lifting does not cancel.
    const eng::Box b = layer->cancelButton()->hitRect();
    const eng::P2 onButton(b.midX(), b.midY());
    // The press is split into down, move and up to show that the selection follows the finger: it
    // is lost when the finger leaves the button, and the lift outside then calls nothing.
    loop->down(0, onButton);
    EXPECT_TRUE(layer->cancelButton()->selected());
    loop->move(0, eng::P2(300.f, 300.f));
    EXPECT_FALSE(layer->cancelButton()->selected());
    loop->up(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(target->cancels, 0);

    // A full tap calls the target and ends the indicator at once. The next tap at the same point
    // finds no button and falls through to the screen, which explains its single touch.
    loop->tap(0, onButton);
    EXPECT_EQ(target->cancels, 1);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    loop->tap(0, onButton);
    EXPECT_EQ(target->cancels, 1);
    EXPECT_EQ(screen->touches, 1);  // touches reach the screen again
}

TEST_F(LoadingLayerTest, AnimatedDismissRemovesTheLayerOnceAfterItsAnimation) {
    LoadingLayer::show(true, "");
    // The reference keeps the layer valid after its removal, when its parent is checked for null.
    eng::Ptr<LoadingLayer> layer = LoadingLayer::current();
    loop->seconds(0.5);
    EXPECT_FLOAT_EQ(layer->umbrella()->scaleX(), 1.f);
    LoadingLayer::dismiss(true);
    // The first call already cleared the current instance, though the layer stays attached until
    // its animation ends.
    LoadingLayer::dismiss(true);  // nothing left to dismiss
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_NE(layer->parent(), nullptr);
    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 1);  // a leaving indicator no longer blocks

    // The old layer finishing its fade must remove only itself: the new one has to remain both
    // current and the only one in the overlay.
    LoadingLayer::show(false, "");  // a new one while the old one fades
    eng::Ptr<LoadingLayer> second = LoadingLayer::current();
    loop->seconds(0.5);
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(LoadingLayer::current(), second.get());
    EXPECT_EQ(loadingLayersIn(FrameServices::overlayNode()), 1u);
}

TEST_F(LoadingLayerTest, AParentThatGoesAwayTakesTheInstanceWithIt) {
    eng::GraphNode* parent = eng::GraphNode::create();
    screen->addChild(parent);
    LoadingLayer::show(parent, false, "");
    ASSERT_NE(LoadingLayer::current(), nullptr);
    // The indicator goes as a child of the removed node, without a dismissal. The calls that
    // follow would reach a dead layer if the current instance were not cleared with it.
    parent->removeFromParent(true);
    loop->frames(2);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    LoadingLayer::dismiss(false);
    LoadingLayer::setLoadingMessage("después");
    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(LoadingLayerTest, OnAScreenOfItsOwnItStillSwallowsEveryTouch) {
    // Here the indicator is a child of the very layer that listens for touches, not of an overlay
    // above it, and must still get them first.
    LoadingLayer::show(screen, false, "");
    ASSERT_NE(LoadingLayer::current(), nullptr);
    EXPECT_EQ(LoadingLayer::current()->parent(), screen);
    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 0);
    LoadingLayer::dismiss(false);
    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(LoadingLayerTest, TheScreenThatAskedDismissesItWhenItLeaves) {
    auto* next = eng::make<Screen>();
    eng::Stage::instance()->push(next->baseScene());
    loop->frames(1);
    LoadingLayer::show(true, "");
    ASSERT_NE(LoadingLayer::current(), nullptr);

    // Nothing dismisses the indicator explicitly; the pop of the screen that was in front when it
    // was shown does. Although it was shown with animation, the overlay is empty within two
    // frames.
    eng::Stage::instance()->pop();
    loop->frames(2);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_EQ(loadingLayersIn(FrameServices::overlayNode()), 0u);
    loop->tap(0, eng::P2(300.f, 300.f));
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(LoadingLayerTest, TheUmbrellaFallsAndStartsAgainFromAboveTheTop) {
    LoadingLayer::show(false, "");
    LoadingLayer* layer = LoadingLayer::current();
    eng::GraphNode* umbrella = layer->umbrella();
    EXPECT_FLOAT_EQ(umbrella->positionY(), 768.f * 0.5f);
    // The horizontal start varies, so only its range is checked: 10% to 90% of 1024, or 102.4 to
    // 921.6, with one unit of slack on the left.
    EXPECT_GE(umbrella->positionX(), 1024.f * 0.1f - 1.f);
    EXPECT_LE(umbrella->positionX(), 1024.f * 0.9f);
    loop->seconds(5.0);
    EXPECT_LT(umbrella->positionY(), 768.f * 0.5f);
    EXPECT_GE(umbrella->rotation(), -10.f - 0.01f);
    EXPECT_LE(umbrella->rotation(), 10.f + 0.01f);
    loop->seconds(5.2);  // fell out at 10 s, restarted above the top
    EXPECT_GT(umbrella->positionY(), 768.f);
}

}  // namespace
}  // namespace app_test
