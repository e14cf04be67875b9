/*
 * Opens a level document and a sprite document through the same create call and checks what each
 * view holds: a loader with its layers for the first, a row of sprites for the second. Missing
 * files of either kind must give a null view.
 */
#include "SceneFixtures.h"

#include "scenekit/DocumentView.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"

namespace kittest {
namespace {

class DocumentViewTest : public KitTest {};

TEST_F(DocumentViewTest, ShowsSceneAndSpriteDocuments) {
    writeSheet("sheet.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    write("objects.pshs", spriteDocument());
    write("levels/one.plhs",
          D({{"NODES_INFO", A({D({{"NodeType", S("LHLayer")}, {"UniqueName", S("MAIN_LAYER")}})})}}));

    eng::Ptr<kit::DocumentView> sceneView(kit::DocumentView::create("levels/one.plhs"));
    ASSERT_TRUE(sceneView);
    ASSERT_NE(nullptr, sceneView->loader());
    EXPECT_EQ(sceneView.get(), sceneView->loader()->layerWithUniqueName("MAIN_LAYER")->parent());

    eng::Ptr<kit::DocumentView> spriteView(kit::DocumentView::create("objects.pshs"));
    ASSERT_TRUE(spriteView);
    EXPECT_EQ(4u, spriteView->spriteCount());
    // Laid out in a row from the top-left corner, without overlaps.
    auto kids = spriteView->children();
    ASSERT_EQ(4u, kids.size());
    for (auto* k : kids) {
        // From the window height of 768, take a gap of 8 and half of a 32-pixel sprite: each
        // centre sits at 744.
        EXPECT_FLOAT_EQ(768.f - 8.f - 16.f, k->position().y);
    }

    EXPECT_FALSE(kit::DocumentView::create("levels/missing.plhs"));
    EXPECT_FALSE(kit::DocumentView::create("missing.pshs"));
}

}  // namespace
}  // namespace kittest
