#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Loop.h"
#include "tarvelo/HostViewPainter.h"

#include <gtest/gtest.h>

namespace {

TEST(HostViewPainter, DrawsShownViewsInWindowPixelsAndRebuildsOnlyOnChange) {
    // 800x600 pixels over the 1024x768 design: the painter works in pixels whatever the scale.
    eng::test::Loop loop(1.f / 60.f, eng::Sz(800, 600));
    loop.start();
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(800, 600);
    ASSERT_TRUE(renderer);
    HostViewPainter painter;
    std::vector<DesktopOverlayItem> items(1);
    items[0].kind = "banner";
    items[0].x = 100;
    items[0].y = 500;
    items[0].width = 320;
    items[0].height = 50;
    items[0].label = "banner 1234";

    renderer->renderStage(eng::RGBA8(0, 0, 0, 255));
    painter.draw(*renderer, items);
    eng::GraphNode* built = painter.root();
    ASSERT_TRUE(built);
    eng::Ptr<eng::Bitmap> screen(renderer->readScreen());
    ASSERT_TRUE(screen);
    const eng::RGBA8 inside = screen->pixel(400, 545);
    EXPECT_GT(inside.r, 40);                                       // the banner's grey over black
    EXPECT_EQ(screen->pixel(400, 560), eng::RGBA8(0, 0, 0, 255));  // below it
    EXPECT_EQ(screen->pixel(95, 520), eng::RGBA8(0, 0, 0, 255));   // left of it

    painter.draw(*renderer, items);
    EXPECT_EQ(painter.root(), built);
    items.clear();
    painter.draw(*renderer, items);
    EXPECT_EQ(painter.root(), nullptr);
}

}  // namespace
