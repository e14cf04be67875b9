/*
 * Checks the layout helpers that fit screens to different window widths, scale and replace nodes,
 * and build labels, buttons and list items. Positions are compared on two fixtures, one where
 * nothing needs to move and one 1365 units wide, against a reference width of 1024. Most expected
 * values are small sums over size, scale and anchor. Helpers that take a type or index are also
 * given values outside their lists, and the timed ones are advanced through the loop.
 */
#include "WidgetFixture.h"
#include "engine/Counted.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/TextNode.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "storage/FriendDTO.h"
#include "ui/UIUtils.h"

namespace widget_test {
namespace {

// A document-like layer: one batch with sprites at the given x positions, and a named sprite.
struct Level {
    // Owns the tree. The pointers in sprites are plain ones into it and are valid as long as the
    // layer is.
    eng::Ptr<old::LHLayer> layer;
    std::vector<old::LHSprite*> sprites;

    explicit Level(const std::vector<float>& xs) {
        layer = old::LHLayer::create("MAIN_LAYER");
        old::LHBatch* batch = old::LHBatch::create(nullptr, "batch");
        layer->addChild(batch);
        int i = 0;
        for (float x : xs) {
            old::LHSprite* s = old::LHSprite::create();
            // Names follow the order of the given positions: the first sprite is "s0", the second
            // "s1".
            s->setUniqueName("s" + std::to_string(i++));
            s->setPosition(x, 100.f);
            batch->addChild(s);
            sprites.push_back(s);
        }
    }
};

class LayoutTest : public WidgetFixture {};

// Same fixture on a window 1365 wide and 768 high, so the horizontal rules show an effect while
// the height ratio stays 1.
class WideLayoutTest : public WidgetFixture {
protected:
    WideLayoutTest() : WidgetFixture(eng::Sz(1365.f, 768.f)) {}
};

TEST_F(LayoutTest, OnTheDesignWidthEveryRearrangementLeavesPositionsAlone) {
    Level level({0.f, 512.f, 1000.f});
    UIUtils::rearrangeLevel(level.layer.get(), UIUtils::kRearrangeProportional);
    UIUtils::rearrangeLevel(level.layer.get(), UIUtils::kRearrangeCentered);
    UIUtils::rearrangeSprite(level.layer.get(), "s1");
    UIUtils::rearrangeLevelAnchored(level.layer.get(), "s1", {"s2"});
    EXPECT_FLOAT_EQ(level.sprites[0]->positionX(), 0.f);
    EXPECT_FLOAT_EQ(level.sprites[1]->positionX(), 512.f);
    EXPECT_FLOAT_EQ(level.sprites[2]->positionX(), 1000.f);
}

TEST_F(WideLayoutTest, OnA1365WideDesignSpritesMoveProportionallyOrCentred) {
    ASSERT_FLOAT_EQ(UIUtils::designWidth(), 1365.f);
    struct Case {
        int type;
        float x, expected;
    };
    // Proportional multiplies by the width ratio: 512 * 1365 / 1024 = 682.5, and 0 stays 0.
    // Centred adds half of the extra width: (1365 - 1024) / 2 = 170.5, so 0 becomes 170.5 and 512
    // again becomes 682.5. The unknown type 7 moves nothing.
    for (const Case& c :
         {Case{UIUtils::kRearrangeProportional, 512.f, 682.5f},
          Case{UIUtils::kRearrangeProportional, 0.f, 0.f}, Case{UIUtils::kRearrangeCentered, 512.f, 682.5f},
          Case{UIUtils::kRearrangeCentered, 0.f, 170.5f}, Case{7, 300.f, 300.f}}) {
        Level level({c.x});
        UIUtils::rearrangeLevel(level.layer.get(), c.type);
        EXPECT_NEAR(level.sprites[0]->positionX(), c.expected, 0.01f) << "type " << c.type << " x " << c.x;
    }
}

TEST_F(WideLayoutTest, ABackgroundStretchesOverTheWholeWindow) {
    eng::Ptr<eng::GraphNode> bg = eng::GraphNode::create();
    bg->setContentSize(eng::Sz(1024.f, 768.f));
    // The width is stretched by 1365 / 1024 and the height by 768 / 768. The node is also anchored
    // at its middle and placed at the window's centre, so that it covers both sides evenly.
    UIUtils::scaleToScreenSize(bg.get());
    EXPECT_NEAR(bg->scaleX(), 1365.f / 1024.f, 1e-5f);
    EXPECT_FLOAT_EQ(bg->scaleY(), 1.f);
    EXPECT_EQ(bg->anchor(), eng::P2(0.5f, 0.5f));
    EXPECT_EQ(bg->position(), eng::P2(682.5f, 384.f));
}

TEST_F(WideLayoutTest, AnchoredGroupsKeepTheirSpacingAndSingleSpritesMoveAlone) {
    Level level({512.f, 600.f, 700.f});
    // The anchor sprite moves proportionally, from 512 to 682.5, and the listed ones receive the
    // same shift of 170.5: 600 becomes 770.5, where scaling it alone would give about 799.8. A
    // name that is not in the layer is skipped, and "s2", which is not listed, stays at 700.
    UIUtils::rearrangeLevelAnchored(level.layer.get(), "s0", {"s1", "missing"});
    EXPECT_NEAR(level.sprites[0]->positionX(), 682.5f, 0.01f);
    EXPECT_NEAR(level.sprites[1]->positionX(), 770.5f, 0.01f);
    EXPECT_FLOAT_EQ(level.sprites[2]->positionX(), 700.f);
    UIUtils::rearrangeSprite(level.layer.get(), "s2");
    EXPECT_NEAR(level.sprites[2]->positionX(), 700.f / 1024.f * 1365.f, 0.01f);
}

TEST_F(LayoutTest, LabelsShrinkToFitTheirBoxButNeverGrow) {
    struct Case {
        eng::Sz content, box;
        float scale;
    };
    // The smaller of the two box-to-content ratios wins, capped at 1: 200 / 400 = 0.5 by width, 40
    // / 80 = 0.5 by height. A label without size keeps scale 1 instead of dividing by zero.
    for (const Case& c : {Case{{100.f, 20.f}, {200.f, 40.f}, 1.f}, Case{{400.f, 20.f}, {200.f, 40.f}, 0.5f},
                          Case{{100.f, 80.f}, {200.f, 40.f}, 0.5f}, Case{{0.f, 0.f}, {10.f, 10.f}, 1.f}}) {
        eng::Ptr<eng::GraphNode> label = eng::GraphNode::create();
        label->setContentSize(c.content);
        UIUtils::scaleLabelToFit(label.get(), c.box);
        EXPECT_FLOAT_EQ(label->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(label->scaleY(), c.scale);
    }
    // The label's own scale counts: at 2x, a label as wide as the box halves.
    eng::Ptr<eng::GraphNode> label = eng::GraphNode::create();
    label->setContentSize(eng::Sz(100.f, 10.f));
    label->setScale(2.f);
    // Drawn at 2x the label is 200 wide for a box of 100, so its scale of 2 is multiplied by 0.5
    // and ends at 1.
    UIUtils::scaleLabelToFit(label.get(), eng::Sz(100.f, 100.f));
    EXPECT_FLOAT_EQ(label->scaleX(), 1.f);
}

TEST_F(LayoutTest, MoveAnchorPointKeepsTheNodeWhereItIs) {
    eng::Ptr<eng::GraphNode> node = eng::GraphNode::create();
    node->setContentSize(eng::Sz(100.f, 50.f));
    node->setAnchor(eng::P2(0.5f, 0.5f));
    node->setPosition(200.f, 200.f);
    scene->addChild(node.get());
    const eng::P2 corner = node->toWorld(eng::P2(0.f, 0.f));
    // The anchor moves by (-0.5, 0.5) of a 100 by 50 node, so the position must move by (-50, 25),
    // from (200, 200) to (150, 225). The corner's world position checks that nothing shifts on
    // screen.
    UIUtils::moveAnchorPoint(node.get(), eng::P2(0.f, 1.f));
    EXPECT_EQ(node->position(), eng::P2(150.f, 225.f));
    EXPECT_EQ(node->toWorld(eng::P2(0.f, 0.f)), corner);
}

TEST_F(LayoutTest, PlaceholdersGiveTheirPositionSizeAndDepth) {
    eng::GraphNode* holder = eng::GraphNode::create();
    holder->setPosition(10.f, 20.f);
    scene->addChild(holder);
    old::LHSprite* ph = old::LHSprite::create();
    ph->setContentSize(eng::Sz(100.f, 40.f));
    ph->setScale(2.f, 1.f);
    ph->setPosition(300.f, 200.f);
    ph->setZ(5);
    holder->addChild(ph, 5);
    eng::GraphNode* node = eng::GraphNode::create();
    node->setContentSize(eng::Sz(50.f, 10.f));
    // The node takes the placeholder's place under a different parent, so the position has to go
    // through world space. Its size comes from the drawn size, 100 * 2 by 40: a 50 by 10 node gets
    // 200 / 50 = 4 and 40 / 10 = 4.
    UIUtils::replacePlaceholder(ph, node, scene, eng::P2(0.f, 0.5f), UIUtils::kReplaceScaleToSize);
    EXPECT_EQ(ph->parent(), nullptr);
    EXPECT_EQ(node->parent(), scene);
    EXPECT_EQ(node->z(), 5);
    // The placeholder's left middle in world space: x = 10 + 300 - 100, y = 20 + 200.
    EXPECT_EQ(node->position(), eng::P2(210.f, 220.f));
    EXPECT_FLOAT_EQ(node->scaleX(), 4.f);
    EXPECT_FLOAT_EQ(node->scaleY(), 4.f);
}

TEST_F(LayoutTest, FactoriesRefuseValuesOutsideTheirLists) {
    EXPECT_EQ(UIUtils::fontNameForUIFont(0), "fonts/LondrinaSolid-Regular.ttf");
    EXPECT_EQ(UIUtils::fontNameForUIFont2(1), "fonts/Huggable.ttf");
    EXPECT_EQ(UIUtils::fontNameForUIFont(2), "");
    eng::RGB8 c;
    EXPECT_TRUE(UIUtils::labelColor(5, c));
    EXPECT_EQ(c, eng::RGB8(162, 26, 26));
    // Valid colour numbers start at 1, so 0 is refused like 7. The return value tells the caller
    // whether c can be used.
    EXPECT_FALSE(UIUtils::labelColor(0, c));
    EXPECT_FALSE(UIUtils::labelColor(7, c));
    EXPECT_EQ(UIUtils::bmFontFile(0, 1), "fonts/londrina_bm/londrina_180.fnt");
    EXPECT_EQ(UIUtils::bmFontFile(1, 0), "");
    EXPECT_EQ(UIUtils::labelBM2("x", 3, 0, eng::Sz(10.f, 10.f)), nullptr);
    auto none = UIUtils::genericButtonSprite(2, 0);
    EXPECT_EQ(none.first, nullptr);
    EXPECT_EQ(UIUtils::genericButtonSprite(0, 4).first, nullptr);
    EXPECT_EQ(UIUtils::showScrollTip(scene, eng::P2(), 5), nullptr);

    std::string normal, pressed;
    // The number in the sprite name does not follow from the index: index 3 of the first kind
    // gives 8. The suffix A is the normal image and B the pressed one.
    ASSERT_TRUE(UIUtils::genericButtonSpriteNames(0, 3, &normal, &pressed));
    EXPECT_EQ(normal, "boton_generico_8_A");
    ASSERT_TRUE(UIUtils::genericButtonSpriteNames(1, 0, &normal, &pressed));
    EXPECT_EQ(pressed, "boton_generico_1_B");
}

TEST_F(LayoutTest, LabelsTakeTheFontKerningAndOutline) {
    eng::TextNode* label = UIUtils::labelTTF2("Hola", 0, 40.f, 2, 2.7f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font(), "fonts/LondrinaSolid-Regular.ttf");
    // The kerning passed in is a tightening amount. It is cut to a whole number and negated, so
    // 2.7 becomes -2.
    EXPECT_FLOAT_EQ(label->kerning(), -2.f);
    EXPECT_EQ(label->outlineThickness(), 2);
    EXPECT_EQ(label->outlineColor(), eng::RGBA8(17, 34, 96, 225));
    eng::TextNode* plain = UIUtils::labelTTF2("Hola", 1, 40.f, 0, 2.f);
    EXPECT_EQ(plain->outlineThickness(), 0);
    eng::GlyphSheetText* bm = UIUtils::labelBM2("Un nombre muy largo", 0, 0, eng::Sz(60.f, 100.f));
    ASSERT_NE(bm, nullptr);
    // The small margin allows for rounding in the scale.
    EXPECT_LE(bm->contentSize().w * bm->scaleX(), 60.01f);
}

TEST_F(LayoutTest, AGenericButtonStretchesForAWideLabel) {
    eng::GraphNode* narrow = eng::GraphNode::create();
    narrow->setContentSize(eng::Sz(10.f, 10.f));
    eng::ImageBarItem* small = UIUtils::genericButton(0, 0, narrow, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->normal()->scaleX(), 1.f);
    // The label's position is relative to the button image, so half the image's size puts it in
    // the middle.
    EXPECT_EQ(narrow->position(),
              eng::P2(small->normal()->contentSize().w / 2, small->normal()->contentSize().h / 2));

    const float imageWidth = small->normal()->contentSize().w;
    eng::GraphNode* wide = eng::GraphNode::create();
    wide->setContentSize(eng::Sz(imageWidth * 2.f, 10.f));
    eng::GraphNode* widePressed = eng::GraphNode::create();
    eng::ImageBarItem* big = UIUtils::genericButton(0, 0, wide, widePressed);
    ASSERT_NE(big, nullptr);
    // The label may use the image width less 50 units; beyond that the image is stretched. For an
    // image 220 wide, a label of 440 gives 440 / 170, about 2.59.
    const float stretch = imageWidth * 2.f / (imageWidth - 50.f);
    EXPECT_FLOAT_EQ(big->normal()->scaleX(), stretch);
    EXPECT_FLOAT_EQ(big->pressed()->scaleX(), stretch);
    // The label takes the inverse scale to cancel the stretch of the button image that carries it.
    EXPECT_FLOAT_EQ(wide->scaleX() * stretch, 1.f);  // the label itself is not stretched
    // The pressed label sits 3 units below the middle, so the text drops together with the button.
    EXPECT_FLOAT_EQ(widePressed->positionY(), big->pressed()->contentSize().h / 2 - 3.f);
}

// Taps follow at 0, 1, 4.5 and 5.1 seconds. The first and last count. The one at 4.5 must not
// restart the wait either, or the tap at 5.1 would be ignored as well.
TEST_F(LayoutTest, TheLogInItemWaitsFiveSecondsAfterEachActivation) {
    eng::ImageBarItem* item = UIUtils::sessionStartItem();
    ASSERT_NE(item, nullptr);
    int activations = 0;
    item->setAction([&activations](eng::BarItem*) { ++activations; });
    eng::ButtonBar* menu = eng::ButtonBar::create({item});
    // Anchor and position are set before the hit rectangle is read, since the tap point is
    // computed from it.
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(100.f, 100.f);
    scene->addChild(menu);
    loop->frames(1);
    const eng::Box b = item->hitRect();
    const eng::P2 on(b.midX(), b.midY());

    loop->tap(0, on);
    loop->seconds(1.0);
    loop->tap(0, on);
    EXPECT_EQ(activations, 1);
    loop->seconds(3.5);  // 4.5 s after the first tap: still waiting
    loop->tap(0, on);
    EXPECT_EQ(activations, 1);
    loop->seconds(0.6);
    loop->tap(0, on);
    EXPECT_EQ(activations, 2);
}

TEST_F(LayoutTest, ItemFactoriesBuildFromTheSheets) {
    EXPECT_EQ(UIUtils::boxItems(5).size(), 5u);
    eng::GraphNode* price = UIUtils::priceNode(125);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->childCount(), 2u);
    EXPECT_GT(price->contentSize().w, 6.f);
    ASSERT_NE(UIUtils::checkboxToggle(), nullptr);
    ASSERT_NE(UIUtils::closeButtonItem(1), nullptr);
    ASSERT_NE(UIUtils::loginEditBox(eng::Sz(300.f, 60.f)), nullptr);

    FriendDTO on, off;
    on.username = "ana";
    on.status.online = true;
    on.status.world = "Isla";
    off.username = "beto";
    std::vector<eng::GraphNode*> big = UIUtils::friendsItems({on, off}, 200.f);
    ASSERT_EQ(big.size(), 2u);
    // The requested height becomes the row's content height, while the scale is fixed: 1.7 for the
    // large rows and 1.2 for the small ones.
    EXPECT_FLOAT_EQ(big[0]->contentSize().h, 200.f);
    EXPECT_FLOAT_EQ(big[0]->scaleX(), 1.7f);
    std::vector<eng::GraphNode*> small = UIUtils::friendsItemsSmall({on}, 30.f);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FLOAT_EQ(small[0]->scaleX(), 1.2f);

    old::LHSprite* spinner = UIUtils::modularLoading();
    ASSERT_NE(spinner, nullptr);
    scene->addChild(spinner);
    loop->seconds(0.5);
    // Half a second gives a quarter turn, 180 degrees per second. The tolerance is slightly more
    // than the 3 degrees covered in a sixtieth of a second.
    EXPECT_NEAR(spinner->rotation(), -90.f, 3.1f);
}

TEST_F(LayoutTest, CopyRepeatsTransformAndChildren) {
    eng::Ptr<eng::GraphNode> node = eng::GraphNode::create();
    node->setContentSize(eng::Sz(30.f, 20.f));
    node->setRotation(15.f);
    node->setScale(2.f, 3.f);
    node->setAnchor(eng::P2(0.2f, 0.7f));
    node->setPosition(5.f, 6.f);
    node->setZ(4);
    eng::GraphNode* child = eng::GraphNode::create();
    child->setPosition(1.f, 2.f);
    node->addChild(child);
    // The flag decides whether children are copied. Both copies repeat the node's own size,
    // transform and depth.
    eng::Ptr<eng::GraphNode> flat = UIUtils::copy(node.get(), false);
    eng::Ptr<eng::GraphNode> deep = UIUtils::copy(node.get(), true);
    EXPECT_EQ(flat->childCount(), 0u);
    ASSERT_EQ(deep->childCount(), 1u);
    EXPECT_EQ(deep->children()[0]->position(), eng::P2(1.f, 2.f));
    EXPECT_EQ(flat->contentSize(), eng::Sz(30.f, 20.f));
    EXPECT_FLOAT_EQ(flat->rotation(), 15.f);
    EXPECT_FLOAT_EQ(flat->scaleY(), 3.f);
    EXPECT_EQ(flat->anchor(), eng::P2(0.2f, 0.7f));
    EXPECT_EQ(flat->z(), 4);
}

TEST_F(LayoutTest, TheScrollTipSwaysFourTimesThenGoes) {
    // Held here: the hand frees itself when it leaves.
    eng::Ptr<eng::GraphNode> hand =
        UIUtils::showScrollTip(scene, eng::P2(400.f, 300.f), UIUtils::kScrollTipHorizontal);
    ASSERT_NE(hand, nullptr);
    // The largest 32-bit int, which no sibling's depth can exceed.
    EXPECT_EQ(hand->z(), 2147483647);
    EXPECT_EQ(hand->anchor(), eng::P2(1.f, 0.6f));
    loop->seconds(0.8);
    // After 0.8 s, half of a 1.6 s sway, the hand is 70 units lower. For this kind of tip x does
    // not change.
    EXPECT_NEAR(hand->positionY(), 230.f, 1.f);
    EXPECT_FLOAT_EQ(hand->positionX(), 400.f);
    // Brings the total to 4 * 1.6 + 0.4 = 6.8 s, a little after the fourth sway has ended and the
    // hand has removed itself.
    loop->seconds(4 * 1.6 - 0.8 + 0.4);
    EXPECT_EQ(hand->parent(), nullptr);
}

}  // namespace
}  // namespace widget_test
