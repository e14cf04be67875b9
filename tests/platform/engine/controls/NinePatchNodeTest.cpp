/*
 * Checks how a frame image is cut into a three-by-three grid and laid out at different sizes.
 * Pieces are addressed by row and column from the top left. Node positions grow upward while texel
 * rows grow downward, so the two sets of expected boxes count y in opposite directions.
 */
#include "engine/controls/NinePatchNode.h"
#include "engine/render/Surface.h"

#include "StageFixture.h"

#include <vector>

namespace controls_test {
namespace {

using eng::Box;
using eng::ImageRegion;
using eng::NinePatchNode;
using eng::P2;
using eng::Sz;

// The helper frame here hides the fixture's frame-stepping method of the same name, so calling it
// in these tests builds an image and does not advance the stage.
class NinePatchNodeTest : public StageFixture {
protected:
    // A 60 x 40 sheet holding a 30 x 30 frame at texel (10, 5).
    ImageRegion* frame(bool rotated = false) {
        std::vector<uint8_t> rgba(60 * 40 * 4, 255);
        eng::Surface* sheet = eng::Surface::createFromRGBA(rgba.data(), 60, 40);
        return ImageRegion::create(sheet, Box(10, 5, 30, 30), rotated, P2(), Sz(30, 30));
    }
    static Box drawn(const eng::ImageNode* p) {
        return Box(p->position(), Sz(p->contentSize().w * p->scaleX(), p->contentSize().h * p->scaleY()));
    }
};

TEST_F(NinePatchNodeTest, CornersKeepTheirSizeWhileEdgesStretch) {
    NinePatchNode::Insets in;
    in.left = 10, in.top = 5, in.right = 8, in.bottom = 6;
    NinePatchNode* n = NinePatchNode::create(frame(), in);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->contentSize(), Sz(30, 30));
    n->setPreferredSize(Sz(200, 60));
    EXPECT_EQ(drawn(n->piece(0, 0)), Box(0, 55, 10, 5)) << "top left";
    EXPECT_EQ(drawn(n->piece(0, 2)), Box(192, 55, 8, 5));
    // The centre takes what the insets leave: 200 - 10 - 8 = 182 wide and 60 - 5 - 6 = 49 high.
    EXPECT_EQ(drawn(n->piece(1, 1)), Box(10, 6, 182, 49)) << "centre";
    EXPECT_EQ(drawn(n->piece(2, 0)), Box(0, 0, 10, 6)) << "bottom left";
    // Texels: the top-left piece is the frame's top-left corner, the centre what lies between the insets.
    EXPECT_EQ(n->piece(0, 0)->textureRect(), Box(10, 5, 10, 5));
    EXPECT_EQ(n->piece(1, 1)->textureRect(), Box(20, 10, 12, 19));
    EXPECT_EQ(n->piece(2, 2)->textureRect(), Box(32, 29, 8, 6));
}

TEST_F(NinePatchNodeTest, SmallerThanTheCornersShrinksThem) {
    NinePatchNode* n = NinePatchNode::create(frame());  // thirds: 10 each side
    n->setContentSize(Sz(10, 40));
    // Two 10-wide corners do not fit in 10, so each is halved to 5. The height of 40 has room for
    // both, so they stay 10 high.
    EXPECT_EQ(drawn(n->piece(0, 0)), Box(0, 30, 5, 10));
    EXPECT_FALSE(n->piece(1, 1)->visible());
    EXPECT_EQ(drawn(n->piece(2, 2)), Box(5, 0, 5, 10));
}

TEST_F(NinePatchNodeTest, RotatedFramesAndBadInput) {
    NinePatchNode* n = NinePatchNode::create(frame(true));
    // Upright top-left (0..10, 0..10) is stored at texels x 30..40, y 5..15.
    EXPECT_EQ(n->piece(0, 0)->textureRect(), Box(30, 5, 10, 10));
    EXPECT_TRUE(n->piece(0, 0)->rectRotated());

    NinePatchNode::Insets huge;
    huge.left = 50, huge.right = 50, huge.top = -3, huge.bottom = 10;
    n->setInsets(huge);
    // Left is cut to the frame's width of 30, which leaves nothing for right, and the negative top
    // becomes 0.
    EXPECT_EQ(n->insets().left, 30.f);
    EXPECT_EQ(n->insets().right, 0.f);
    EXPECT_EQ(n->insets().top, 0.f);
    EXPECT_EQ(n->piece(1, 1), nullptr) << "no room left for a centre column";
    EXPECT_EQ(NinePatchNode::create(nullptr), nullptr);
}

}  // namespace
}  // namespace controls_test
