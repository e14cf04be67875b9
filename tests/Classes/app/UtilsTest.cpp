/*
 * Tests three helpers of the shared utilities: JPEG compression of a bitmap, the listing of a
 * folder and the hit test of a point against a node. Each test builds its own small input, pixels
 * or files, so the expected bytes, names and hits can be worked out by hand. The hit test needs a
 * running scene, because its stricter mode looks at the alpha of the node as rendered.
 */
#include <fstream>

#include "AppFixture.h"
#include "app/Utils.h"
#include "engine/render/FillPlane.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"

namespace app_test {
namespace {

class UtilsTest : public AppFixture {};

TEST_F(UtilsTest, JpegOfAnImageWithAlphaIsAThreeComponentPictureOfTheSameSize) {
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 40;
        rgba[i + 2] = 40;
        // Alpha varies from pixel to pixel and is 0 for the first one. That pixel still has to
        // come back with a red near 200, so alpha must be dropped and not blended into the colour.
        rgba[i + 3] = static_cast<uint8_t>(i % 255);
    }
    eng::Ptr<eng::Bitmap> image = eng::Bitmap::createFromPixels(16, 8, 4, rgba.data());
    size_t size = 0;
    std::unique_ptr<unsigned char[]> jpeg = Utils::sharedUtils()->jpegCompressImage(image.get(), 80, size);
    ASSERT_TRUE(jpeg);
    ASSERT_GT(size, 4u);
    // FF D8 is the start marker of a JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    eng::PixelRows back;
    ASSERT_TRUE(eng::ImageCodec::decode(jpeg.get(), size, back));
    EXPECT_EQ(back.width, 16);
    EXPECT_EQ(back.height, 8);
    // JPEG has no alpha channel, so the four components per pixel come back as three.
    EXPECT_EQ(back.bytesPerPixel, 3);
    EXPECT_NEAR(back.data[0], 200, 12);
}

TEST_F(UtilsTest, JpegOfNoImageIsEmpty) {
    // A value other than zero shows that the size is reset even when there is no image.
    size_t size = 99;
    EXPECT_FALSE(Utils::sharedUtils()->jpegCompressImage(nullptr, 80, size));
    EXPECT_EQ(size, 0u);
}

TEST_F(UtilsTest, ListsTheFilesOfAFolderAndNothingForAMissingOne) {
    const std::string dir = loop->dir().file("pictures");
    std::filesystem::create_directories(dir + "/sub");
    for (const char* name : {"b.png", "a.png"}) {
        std::ofstream(dir + "/" + name) << "x";
    }
    // The names come back without their folder and in sorted order, though b.png was written
    // first, and the subfolder is not listed.
    EXPECT_EQ(Utils::sharedUtils()->listAllFilesInPath(dir), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Utils::sharedUtils()->listAllFilesInPath(dir + "/none").empty());
    EXPECT_TRUE(Utils::sharedUtils()->listAllFilesInPath("").empty());
    // A packaged folder, through the package root.
    const std::vector<std::string> splash = Utils::sharedUtils()->listAllFilesInPath("graphics/sd");
    EXPECT_NE(std::find(splash.begin(), splash.end(), "splash_logo1.png"), splash.end());
    EXPECT_TRUE(Utils::sharedUtils()->listAllFilesInPath("../..").empty());
}

TEST_F(UtilsTest, PointInNodeTestsTheBoxAndWithPixelCheckTheRenderedAlpha) {
    loop->start();
    // Left half opaque, right half transparent.
    std::vector<uint8_t> rgba(20 * 10 * 4, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Rows are 20 pixels of 4 bytes, so pixel (3, 2) starts at byte (2 * 20 + 3) * 4 =
            // 172.
            uint8_t* p = &rgba[static_cast<size_t>((y * 20 + x) * 4)];
            p[0] = p[3] = 255;
        }
    }
    eng::Ptr<eng::Bitmap> bitmap = eng::Bitmap::createFromPixels(20, 10, 4, rgba.data());
    eng::Ptr<eng::Surface> surface = eng::Surface::createFromBitmap(bitmap.get());
    ASSERT_TRUE(surface);
    eng::ImageNode* node = eng::ImageNode::createFromSurface(surface.get());
    node->setAnchor(eng::P2(0.f, 0.f));
    node->setPosition(100.f, 100.f);
    // With its anchor at the corner and twice its size, the node covers x 100 to 140 and y 100 to
    // 120.
    node->setScale(2.f);
    running()->addChild(node);

    Utils* u = Utils::sharedUtils();
    EXPECT_TRUE(u->worldPointInNode(eng::P2(110.f, 110.f), node, false));
    EXPECT_TRUE(u->worldPointInNode(eng::P2(130.f, 110.f), node, false));
    EXPECT_FALSE(u->worldPointInNode(eng::P2(150.f, 110.f), node, false));
    EXPECT_TRUE(u->worldPointInNode(eng::P2(110.f, 110.f), node, true));
    // x = 130 is (130 - 100) / 2 = 15 in the picture, in the transparent half, so it hits the box
    // but fails the pixel check; x = 110 maps to 5, which is opaque.
    EXPECT_FALSE(u->worldPointInNode(eng::P2(130.f, 110.f), node, true));
    EXPECT_FALSE(u->worldPointInNode(eng::P2(110.f, 110.f), nullptr, true));
    // The node is drawn where it was.
    EXPECT_EQ(node->position(), eng::P2(100.f, 100.f));
    EXPECT_FLOAT_EQ(node->scaleX(), 2.f);
}

}  // namespace
}  // namespace app_test
