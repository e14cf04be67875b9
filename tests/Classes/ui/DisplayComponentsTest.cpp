/*
 * Checks four display pieces on a running test loop: a solid colour node, a reader of single drawn
 * pixels, a scrolling text and a moving gradient. The first two are checked right after each call.
 * The last two depend on time, so their loops use a fixed frame step, and the expected positions
 * follow from speed multiplied by elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "engine/testing/Loop.h"
#include "ui/ColorNode.h"
#include "ui/MarqueeText.h"
#include "ui/MovingGradient.h"
#include "ui/NodePixelReader.h"

namespace {

TEST(ColorNode, RebuildsItsTextureOnlyOnRealChanges) {
    eng::test::Loop loop;
    loop.start();
    ColorNode* n = ColorNode::create(eng::RGBA8(10, 20, 30, 70), eng::Sz(100.f, 50.f));
    // The creation itself builds a texture, so later checks compare with this starting count
    // instead of a fixed number.
    const unsigned built = n->textureBuilds();
    n->setColor(eng::RGB8(10, 20, 30));
    n->setOpacity(70);
    EXPECT_EQ(built, n->textureBuilds());
    n->setOpacity(90);
    n->setColor(eng::RGB8(1, 2, 3));
    // One build for the opacity and one for the colour: two changes made in a row are not merged.
    EXPECT_EQ(built + 2, n->textureBuilds());
    EXPECT_EQ(eng::RGBA8(1, 2, 3, 90), n->sprite()->surface()->texel(0, 0));
    n->setContentSize(eng::Sz(40.f, 8.f));
    // The scale equals the size in units, so the sprite's own surface is one unit wide and high
    // and is stretched to fill the node. Resizing 100 by 50 to 40 by 8 is therefore a change of
    // scale.
    EXPECT_FLOAT_EQ(40.f, n->sprite()->scaleX());
    EXPECT_FLOAT_EQ(8.f, n->sprite()->scaleY());
}

TEST(NodePixelReader, ReadsDrawnPixelsAndNothingOutside) {
    eng::test::Loop loop;
    eng::SceneRoot* scene = loop.start();
    // Left half opaque red, right half transparent.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 0, 0};
    // The image is 2 by 1 units and is then scaled, moved and turned. Points passed to the reader
    // stay in the image's own space, so (0.5, 0.5) is the middle of the red half whatever the
    // transform.
    eng::ImageNode* image = eng::ImageNode::createFromSurface(eng::Surface::createFromRGBA(pixels, 2, 1));
    image->setScale(20.f, 10.f);
    image->setPosition(300.f, 200.f);
    image->setRotation(30.f);
    scene->addChild(image);
    eng::Ptr<NodePixelReader> reader(NodePixelReader::create());
    const eng::RGBA8 red = reader->readPixel(image, eng::P2(0.5f, 0.5f));
    EXPECT_EQ(255, red.r);
    EXPECT_EQ(255, red.a);
    EXPECT_EQ(0, reader->readPixel(image, eng::P2(1.5f, 0.5f)).a);
    const struct { float x, y; } outside[] = {{-0.1f, 0.5f}, {2.1f, 0.5f}, {1.f, -1.f}, {1.f, 1.5f}};
    for (const auto& p : outside) {
        EXPECT_EQ(eng::RGBA8(0, 0, 0, 0), reader->readPixel(image, eng::P2(p.x, p.y)));
    }
    // A null node is accepted and reads as fully transparent, the same answer as a point outside
    // the image.
    EXPECT_EQ(eng::RGBA8(0, 0, 0, 0), reader->readPixel(nullptr, eng::P2()));
    // The node is put back as it was.
    EXPECT_EQ(eng::P2(300.f, 200.f), image->position());
    EXPECT_FLOAT_EQ(20.f, image->scaleX());
    EXPECT_FLOAT_EQ(30.f, image->rotation());
}

class MarqueeTest : public ::testing::Test {
protected:
    void SetUp() override { _scene = _loop.start(); }
    // The text is set last, when the box already has its width of 200, since that width decides
    // whether the text stands still or scrolls.
    MarqueeText* marquee(const std::string& text) {
        MarqueeText* m = MarqueeText::create(0, 20.f);
        m->setContentSize(eng::Sz(200.f, 30.f));
        _scene->addChild(m);
        m->setText(text);
        return m;
    }
    // Frames of 0.1 s move the text 3 units at a time at 30 units per second.
    eng::test::Loop _loop{0.1f};
    eng::SceneRoot* _scene = nullptr;
};

TEST_F(MarqueeTest, TextThatFitsStaysCentredAndStill) {
    MarqueeText* m = marquee("Radio");
    ASSERT_LT(m->label1()->contentSize().w, 200.f);
    EXPECT_FALSE(m->scrolling());
    EXPECT_EQ(eng::P2(100.f, 15.f), m->label1()->position());
    EXPECT_FLOAT_EQ(0.5f, m->label1()->anchor().x);
    EXPECT_EQ("", m->label2()->text());
    _loop.seconds(2.0);
    EXPECT_EQ(eng::P2(100.f, 15.f), m->label1()->position());
}

TEST_F(MarqueeTest, LongTextScrollsAtThirtyUnitsPerSecondWithATwentyUnitGap) {
    MarqueeText* m = marquee("Una cancion con un titulo muy largo que no cabe en la caja");
    const float w = m->label1()->contentSize().w;
    ASSERT_GT(w, 200.f);
    EXPECT_TRUE(m->scrolling());
    EXPECT_FLOAT_EQ(w + 20.f, m->label2()->positionX());
    _loop.seconds(1.0);
    EXPECT_NEAR(-30.f, m->label1()->positionX(), 0.5f);
    EXPECT_NEAR(w + 20.f - 30.f, m->label2()->positionX(), 0.5f);
    // Past the first wrap the copies still follow each other 20 units apart.
    _loop.seconds((w + 40.f) / 30.0);
    // After a wrap either label may be in front, so the leader is picked by position.
    eng::TextNode* lead = m->label1()->positionX() < m->label2()->positionX() ? m->label1() : m->label2();
    eng::TextNode* next = lead == m->label1() ? m->label2() : m->label1();
    EXPECT_NEAR(lead->positionX() + w + 20.f, next->positionX(), 0.5f);
    // Shorter text stops it.
    m->setText("Corto");
    EXPECT_FALSE(m->scrolling());
    EXPECT_EQ(0u, m->label1()->runningMotions());
}

TEST(MovingGradient, StacksAndScrollsOneHeightPerHalfSecondWithoutGaps) {
    eng::test::Loop loop(0.05f);
    eng::SceneRoot* scene = loop.start();
    MovingGradient* g = MovingGradient::create(eng::RGBA8(255, 255, 255, 120), eng::RGBA8(255, 255, 255, 20));
    g->setContentSize(eng::Sz(80.f, 40.f));
    scene->addChild(g);
    ASSERT_EQ(2u, g->gradients().size());
    CustomGradient* ab = g->gradients()[0].get();
    CustomGradient* ba = g->gradients()[1].get();
    EXPECT_FLOAT_EQ(0.f, ab->positionY());
    EXPECT_FLOAT_EQ(40.f, ba->positionY());
    EXPECT_EQ(eng::Sz(80.f, 40.f), ab->contentSize());
    loop.frames(5);  // 0.25 s: half a height down
    EXPECT_NEAR(-20.f, ab->positionY(), 1e-3f);
    EXPECT_NEAR(20.f, ba->positionY(), 1e-3f);
    // Eleven frames make 0.55 s, or 44 units at 80 per second. The second gradient is at 40 - 44 =
    // -4 and the first, now stacked above it, at 36. The list is reordered so that its front is
    // the lower one.
    loop.frames(6);  // past one full height: the first goes back on top
    EXPECT_EQ(ba, g->gradients()[0].get());
    EXPECT_NEAR(ab->positionY(), ba->positionY() + 40.f, 1e-3f);
    g->removeFromParent();
}

}  // namespace
