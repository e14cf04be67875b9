/*
 * Draws small node trees and checks single pixels of the result. Tests that use the fixture's
 * render() get a fresh offscreen target each time and read it through pixel(), which counts rows
 * from the bottom; the stage tests instead attach nodes to the running scene, call renderStage()
 * and read the whole screen. Bitmaps count rows from the top, hence the 767 - y and 383 - y in
 * their lookups. Nodes are left to the release pool, so no test steps a frame between creating and
 * drawing them.
 */
#include "RenderFixture.h"

#include "engine/SceneRoot.h"
#include "engine/render/FillBarNode.h"
#include "engine/render/FillPlane.h"
#include "engine/render/GradientPlane.h"
#include "engine/render/ImageGroup.h"
#include "engine/render/ImageNode.h"
#include "engine/render/MaskNode.h"
#include "engine/render/ScissorNode.h"
#include "engine/render/ShapeNode.h"

#include <SDL.h>

using namespace eng;
using namespace eng::test;

namespace {

using DrawTest = RenderTest;

// Red, green / blue, white: a 2x2 picture whose corners tell orientation apart.
Surface* corners() {
    return RenderTest::surfaceOf(2, 2, [](int x, int y) {
        const RGBA8 c[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
        return c[y][x];
    });
}

struct OrientationCase {
    const char* name;
    bool flipX;
    bool flipY;
    float rotation;
    RGBA8 topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(DrawTest, SpriteOrientationFollowsFlipsAndClockwiseRotation) {
    // The corner colours are as seen after the transform. A clockwise quarter turn carries blue
    // from bottom-left to top-left and red from top-left to top-right.
    const OrientationCase cases[] = {
        {"plain", false, false, 0.f, kRed, kGreen, kBlue, kWhite},
        {"flipX", true, false, 0.f, kGreen, kRed, kWhite, kBlue},
        {"flipY", false, true, 0.f, kBlue, kWhite, kRed, kGreen},
        {"rotate90", false, false, 90.f, kBlue, kRed, kWhite, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageNode* s = ImageNode::createFromSurface(corners());
        ASSERT_TRUE(s);
        s->setPosition(50.f, 50.f);
        // Each texel becomes a 50-pixel quadrant, and the samples at 25 and 75 fall next to the
        // texel centres, where neighbours hardly blend in.
        s->setScale(50.f);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setRotation(c.rotation);
        render(s);
        EXPECT_TRUE(near(pixel(25, 75), c.topLeft));
        EXPECT_TRUE(near(pixel(75, 75), c.topRight));
        EXPECT_TRUE(near(pixel(25, 25), c.bottomLeft));
        EXPECT_TRUE(near(pixel(75, 25), c.bottomRight));
    }
}

TEST_F(DrawTest, FullScreenPictureKeepsItsTextureMappingInBothHalves) {
    // Every texel encodes its own position, so a shifted lookup anywhere shows up.
    Ptr<Surface> sheet(surfaceOf(1100, 800, [](int x, int y) {
        // Red and green repeat every 256 texels, so blue carries the number of the 256x256 block:
        // texel (300,500) becomes (44,244,17).
        return RGBA8(static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256),
                     static_cast<uint8_t>((x / 256) * 16 + y / 256), 255);
    }));
    // The region starts away from the sheet's corner and stops short of its far edges, so an
    // offset that is dropped or misapplied reads different texels.
    ImageNode* s = ImageNode::createFromSurface(sheet.get(), Box(40.f, 20.f, 1024.f, 768.f));
    ASSERT_TRUE(s);
    s->setAnchor(P2(0.f, 0.f));
    render(s, 1024, 768);
    int wrong = 0;
    for (int y = 5; y < 768; y += 61) {
        for (int x = 5; x < 1024; x += 67) {
            const int tx = 40 + x;
            // pixel() counts from the bottom and texels from the top: y = 5 is region row 762,
            // sheet row 782.
            const int ty = 20 + (767 - y);
            const RGBA8 want(static_cast<uint8_t>(tx % 256), static_cast<uint8_t>(ty % 256),
                             static_cast<uint8_t>((tx / 256) * 16 + ty / 256), 255);
            if (!near(pixel(x, y), want, 2)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DrawTest, RotatedRegionIsShownUprightWithItsOffset) {
    // Upright the frame is 2x1 (red, green); the sheet stores it turned clockwise: red above green.
    Surface* sheet = surfaceOf(1, 2, [](int, int y) { return y == 0 ? kRed : kGreen; });
    // The box gives the upright size, 2x1, although the sheet holds the frame as 1x2; true marks
    // it as turned. The last two arguments are the offset and the untrimmed size, which becomes
    // the content size.
    ImageRegion* region = ImageRegion::create(sheet, Box(0, 0, 2, 1), true, P2(0.5f, 0.f), Sz(4, 1));
    ImageNode* s = ImageNode::createFromRegion(region);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), Sz(4, 1));
    s->setAnchor(P2(0, 0));
    // The covered 1.5 .. 3.5 units become pixels 37.5 .. 87.5, with red up to 62.5 and green after
    // it.
    s->setScale(25.f);
    render(s);
    // The 2-unit trimmed rectangle is centred in 4 units and moved right by 0.5: it covers 1.5 .. 3.5.
    EXPECT_TRUE(near(pixel(30, 12), kClear));
    EXPECT_TRUE(near(pixel(45, 12), kRed));
    EXPECT_TRUE(near(pixel(80, 12), kGreen));
    EXPECT_TRUE(near(pixel(95, 12), kClear));
}

TEST_F(DrawTest, TranslucentDrawingReadsBackWithStraightAlpha) {
    FillPlane* half = FillPlane::create(RGBA8(255, 0, 0, 128), Sz(100, 100));
    render(half);
    // The colour comes back undimmed: red is 255 with alpha 128, not 128 as it would be if
    // multiplied by alpha.
    EXPECT_TRUE(near(pixel(50, 50), RGBA8(255, 0, 0, 128)));
    FillPlane* tinted = FillPlane::create(RGBA8(0, 0, 255, 255), Sz(100, 100));
    // 64 / 255 is about 0.25, so a quarter of blue over three quarters of white leaves 191 in red
    // and green.
    tinted->setOpacity(64);
    render(tinted, 100, 100, RGBAf(1, 1, 1, 1));
    EXPECT_TRUE(near(pixel(50, 50), RGBA8(191, 191, 255, 255)));
}

TEST_F(DrawTest, ReadBackRowsAreTopDownAndOnePixelReadsFromTheBottom) {
    FillPlane* bottomHalf = FillPlane::create(kRed, Sz(100, 50));
    render(bottomHalf, 100, 100, RGBAf(0, 0, 1, 1));
    EXPECT_TRUE(near(pixel(50, 10), kRed));
    EXPECT_TRUE(near(pixel(50, 90), kBlue));
    // 100 is the first column or row past the edge. Reads outside the target return transparent
    // black.
    for (auto outside : {P2(-1, 0), P2(0, -1), P2(100, 5), P2(5, 100)}) {
        EXPECT_EQ(pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), kClear);
    }
    Ptr<Bitmap> image(target_->toBitmap());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 100);
    ASSERT_EQ(image->height(), 100);
    EXPECT_TRUE(near(image->pixel(50, 0), kBlue));
    EXPECT_TRUE(near(image->pixel(50, 99), kRed));
}

TEST_F(DrawTest, FreshTargetKeepsContentAcrossBeginWithoutClear) {
    Ptr<OffscreenTarget> t(OffscreenTarget::create(10, 10));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->readPixel(5, 5), kClear);
    ASSERT_TRUE(t->beginWithClear(RGBAf(0, 1, 0, 1)));
    t->end();
    // begin() leaves the green in place, so red covers only the 5 columns that the plane reaches.
    ASSERT_TRUE(t->begin());
    t->draw(FillPlane::create(kRed, Sz(5, 10)));
    t->end();
    EXPECT_TRUE(near(t->readPixel(2, 5), kRed));
    EXPECT_TRUE(near(t->readPixel(7, 5), kGreen));
}

TEST_F(DrawTest, NestedScissorsIntersectAndRestoreAfterwards) {
    GraphNode* root = GraphNode::create();
    ScissorNode* outer = ScissorNode::create(Sz(60, 60));
    outer->setPosition(10, 10);
    root->addChild(outer);
    FillPlane* outerFill = FillPlane::create(kGreen, Sz(200, 200));
    // Cancels the outer node's offset, so the fill spans 0..200 in world space and only the clip
    // limits what shows. The inner fill does the same with -40, for 10 + 30.
    outerFill->setPosition(-10, -10);
    outer->addChild(outerFill, -1);
    ScissorNode* inner = ScissorNode::create(Sz(60, 60));
    inner->setPosition(30, 30);  // world 40..100, so the intersection is 40..70
    outer->addChild(inner);
    FillPlane* innerFill = FillPlane::create(kRed, Sz(200, 200));
    innerFill->setPosition(-40, -40);
    inner->addChild(innerFill);
    FillPlane* after = FillPlane::create(kBlue, Sz(10, 10));
    after->setPosition(90, 90);
    root->addChild(after);

    render(root);
    EXPECT_TRUE(near(pixel(20, 20), kGreen));  // outer only
    EXPECT_TRUE(near(pixel(50, 50), kRed));    // both
    EXPECT_TRUE(near(pixel(65, 30), kGreen));  // outer, below the inner clip
    EXPECT_TRUE(near(pixel(80, 80), kClear));  // inner only: the outer clip still applies
    EXPECT_TRUE(near(pixel(5, 5), kClear));    // neither
    EXPECT_TRUE(near(pixel(95, 95), kBlue));   // drawn after both clips were popped

    // Disjoint nested clips draw nothing.
    inner->setPosition(70, 70);
    // inner now covers 80..140 while outer ends at 70. The point (75,75) lies in the gap, where an
    // intersection with its ends swapped, 70..80, would still draw.
    render(root);
    EXPECT_TRUE(near(pixel(75, 75), kClear));
    EXPECT_TRUE(near(pixel(20, 20), kGreen));
}

struct MaskCase {
    const char* name;
    float threshold;
    bool inverted;
    RGBA8 left, right;
};

TEST_F(DrawTest, MaskShowsContentWhereStencilAlphaExceedsThreshold) {
    const MaskCase cases[] = {
        {"half", 0.5f, false, kClear, kRed},
        {"inverted", 0.5f, true, kRed, kClear},
        {"low", 0.1f, false, kRed, kRed},
        {"high", 0.8f, false, kClear, kClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stencil alpha 0.25 on the left half, 0.75 on the right.
        Surface* alpha = surfaceOf(2, 1, [](int x, int) { return RGBA8(255, 255, 255, x == 0 ? 64 : 192); });
        ImageNode* stencil = ImageNode::createFromSurface(alpha);
        stencil->setAnchor(P2(0, 0));
        stencil->setScale(50.f, 100.f);
        MaskNode* mask = MaskNode::create(stencil);
        // 64 / 255 is 0.25 and 192 / 255 is 0.75: a threshold of 0.5 lets only the right half
        // through, 0.1 both and 0.8 neither.
        mask->setAlphaThreshold(c.threshold);
        mask->setInverted(c.inverted);
        mask->addChild(FillPlane::create(kRed, Sz(100, 100)));
        render(mask);
        EXPECT_TRUE(near(pixel(25, 50), c.left));
        EXPECT_TRUE(near(pixel(75, 50), c.right));
    }
}

TEST_F(DrawTest, RectMaskClipsToItsSize) {
    MaskNode* mask = MaskNode::createRect(Sz(40, 40));
    ASSERT_TRUE(mask);
    // The rectangle covers 10..50, so 30 is inside while 60 and 5 fall outside.
    mask->setPosition(10, 10);
    mask->addChild(FillPlane::create(kGreen, Sz(100, 100)));
    render(mask);
    EXPECT_TRUE(near(pixel(30, 30), kGreen));
    EXPECT_TRUE(near(pixel(60, 30), kClear));
    EXPECT_TRUE(near(pixel(5, 5), kClear));
    // Without a stencil there is nothing to clip to.
    MaskNode* open = MaskNode::create(nullptr);
    open->addChild(FillPlane::create(kBlue, Sz(100, 100)));
    render(open);
    EXPECT_TRUE(near(pixel(90, 90), kBlue));
}

TEST_F(DrawTest, GradientRunsFromStartAtTopToEndAtBottom) {
    // The end colour has alpha 0, so the bottom shows the white background. Midway the colour is
    // (128,0,128) at half alpha; over white that gives 191, 128, 191.
    GradientPlane* g = GradientPlane::create(RGBA8(255, 0, 0, 255), RGBA8(0, 0, 255, 0), Sz(100, 100));
    render(g, 100, 100, RGBAf(1, 1, 1, 1));
    EXPECT_TRUE(near(pixel(50, 99), kRed, 8));
    EXPECT_TRUE(near(pixel(50, 0), kWhite, 8));
    // Halfway: half red, half blue at half alpha, over white.
    EXPECT_TRUE(near(pixel(50, 50), RGBA8(191, 128, 191, 255), 8));
}

TEST_F(DrawTest, ShapesFillPolygonsWithBordersAndSegments) {
    ShapeNode* shape = ShapeNode::create();
    // The border reaches outwards from the edge at y = 20: row 19 is red, while row 10 is beyond
    // it.
    shape->drawPolygon({P2(20, 20), P2(80, 20), P2(80, 80), P2(20, 80)}, RGBAf(1, 1, 1, 1), 6.f,
                       RGBAf(1, 0, 0, 1));
    shape->drawSegment(P2(0, 95), P2(100, 95), 4.f, RGBAf(0, 0, 1, 1));
    render(shape);
    EXPECT_TRUE(near(pixel(50, 50), kWhite));
    EXPECT_TRUE(near(pixel(50, 19), kRed));
    EXPECT_TRUE(near(pixel(50, 10), kClear));
    EXPECT_TRUE(near(pixel(50, 95), kBlue));
    EXPECT_TRUE(near(pixel(50, 90), kClear));
    shape->clear();
    render(shape);
    EXPECT_TRUE(near(pixel(50, 50), kClear));
}

TEST_F(DrawTest, FillBarShowsThePercentageFromItsMidpoint) {
    ImageNode* sprite = ImageNode::createFromSurface(surfaceOf(100, 100, [](int, int) { return kGreen; }));
    FillBarNode* bar = FillBarNode::create(sprite);
    ASSERT_TRUE(bar);
    bar->setAnchor(P2(0, 0));
    bar->setPercent(50.f);
    render(bar);
    EXPECT_TRUE(near(pixel(25, 50), kGreen));
    EXPECT_TRUE(near(pixel(75, 50), kClear));
    bar->setRate(P2(0, 1));  // bottom to top
    // Now the fill spans the full width up to y = 25, so x = 75 is covered at y = 10 and x = 25 is
    // not at y = 50.
    bar->setPercent(25.f);
    render(bar);
    EXPECT_TRUE(near(pixel(75, 10), kGreen));
    EXPECT_TRUE(near(pixel(25, 50), kClear));
    bar->setPercent(250.f);
    EXPECT_EQ(bar->percent(), 100.f);
}

TEST_F(DrawTest, StageFrameDrawsSceneThenOverlayInOneBatchPerSurface) {
    SceneRoot* scene = loop_->start();
    scene->addChild(FillPlane::create(kBlue));
    // The group takes only sprites of its own surface object, so sheet is shared. Each corners()
    // call makes a new surface, and equal pixels are not enough.
    Surface* sheet = corners();
    ImageGroup* group = ImageGroup::create(sheet);
    for (int i = 0; i < 50; ++i) {
        ImageNode* s = ImageNode::createFromSurface(sheet);
        s->setPosition(500.f + i, 400.f);
        group->addChild(s);
    }
    // A sprite of another surface is refused by the group.
    group->addChild(ImageNode::createFromSurface(corners()));
    EXPECT_EQ(group->childCount(), 50u);
    scene->addChild(group);
    GraphNode* overlay = GraphNode::create();
    FillPlane* corner = FillPlane::create(kRed, Sz(10, 10));
    overlay->addChild(corner);
    loop_->stage()->setOverlayNode(overlay);

    renderer_->renderStage();
    EXPECT_EQ(renderer_->drawCalls(), 3u);  // background, the group, the overlay
    Ptr<Bitmap> screen(renderer_->readScreen());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(near(screen->pixel(300, 300), kBlue));
    EXPECT_TRUE(near(screen->pixel(5, 767 - 5), kRed));  // overlay, bottom-left corner
}

}  // namespace

namespace {

TEST_F(DrawTest, SameSceneRendersByteIdenticalInFreshRenderers) {
    SceneRoot* scene = loop_->start();
    scene->addChild(GradientPlane::create(RGBA8(0, 180, 220, 255), RGBA8(236, 236, 206, 255)));
    for (int i = 0; i < 20; ++i) {
        ImageNode* s = ImageNode::createFromSurface(corners());
        s->setPosition(40.f * i, 20.f * i);
        s->setScale(13.f);
        s->setRotation(17.f * i);
        scene->addChild(s);
    }
    std::vector<uint8_t> shots[2];
    // Each pass builds a new renderer for the same nodes, so a result that depends on earlier
    // drawing would differ.
    for (auto& shot : shots) {
        std::unique_ptr<Renderer> r = Renderer::createHeadless(1024, 768);
        r->renderStage();
        Ptr<Bitmap> screen(r->readScreen());
        ASSERT_TRUE(screen);
        shot = screen->encodePng();
    }
    // Two empty images would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
}

}  // namespace

namespace {

TEST_F(DrawTest, WindowRendererOnTheOffscreenDriverDrawsTheSameStage) {
    // The driver hint has to be set before the video subsystem starts, which is when SDL picks its
    // driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without this SDL backs the window surface with a GL texture, loading GL libraries that leak on exit.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 512, 384, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window);
    {
        // The inner block ends the renderer before its window is destroyed.
        std::unique_ptr<Renderer> r = Renderer::createForWindow(window, false);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->software());
        // The fixture's headless renderer still exists; the one created last is current.
        EXPECT_EQ(Renderer::current(), r.get());
        SceneRoot* scene = loop_->start();
        FillPlane* corner = FillPlane::create(kGreen, Sz(100, 100));
        scene->addChild(corner);
        // The colour passed here fills whatever the scene leaves uncovered.
        r->renderStage(kBlue);
        Ptr<Bitmap> screen(r->readScreen());
        ASSERT_TRUE(screen);
        // The 1024x768 window is drawn at half size: the 100-unit square covers 50 pixels at the bottom-left.
        EXPECT_TRUE(near(screen->pixel(20, 383 - 20), kGreen));
        EXPECT_TRUE(near(screen->pixel(70, 383 - 20), kBlue));
        r->present();
    }
    SDL_DestroyWindow(window);
    // Balances the SDL_InitSubSystem() call above, because SDL counts them.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
